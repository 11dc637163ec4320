// The memory kept in the browser between visits, memory images in and out
// in the desktop's format, recordings as movies and as links.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Browser } from "./browser.mjs";
import {
  Clock, HeadlessPath, KeyNames, Root, Work, checkBuilt, cleanUp, clickElement, downloaded, keyCentre, openPage, sleep,
} from "./helpers.mjs";

const DemoImage = join(Root, "resources/demo-memory.img");

let browser;

before(async () => {
  checkBuilt();
  browser = await Browser.launch();
});

after(async () => {
  await browser?.close();
  cleanUp();
});

// The page's questions are answered yes.
async function open(params, context) {
  const page = await openPage(browser, params, context);
  await page.evaluate("window.confirm = () => true");
  return page;
}

async function allowDownloads(page, folder) {
  await browser.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, browserContextId: page.context });
}

const F12 = ["F12", "F12", 123], F1 = ["F1", "F1", 112], RCL = ["c", "KeyC", 67], Esc = ["Escape", "Escape", 27];

// The stored results' list from the main menu (RCL, F1), as the page reads it.
async function storedResults(page) {
  await page.key(...F12);
  await page.waitFor("zolmar.screenText.lines[0] === 'MAIN MENU'", 10000, "the main menu");
  await page.key(...RCL);
  await sleep(300);
  await page.key(...F1);
  await sleep(600);
  const lines = await page.evaluate("zolmar.screenText.lines");
  await page.key(...Esc);
  return lines.join("\n");
}

async function setFile(page, selector, path) {
  const { root } = await page.send("DOM.getDocument");
  const { nodeId } = await page.send("DOM.querySelector", { nodeId: root.nodeId, selector });
  await page.send("DOM.setFileInputFiles", { nodeId, files: [path] });
}

test("the memory stays in the browser between visits; the demonstration's and Clear replace it", async () => {
  const context = await browser.newContext();
  try {
    let page = await open({ clock: Clock, lang: "en" }, context);
    await clickElement(page, "#demo-memory");
    await page.waitFor("zolmar.memoryEvents.includes('opened') && zolmar.keptWrites >= 1", 10000, "the demonstration's memory kept");
    assert.equal(await page.evaluate("document.getElementById('messages').textContent"), "Memory loaded from the demonstration memory.");
    await page.close();

    page = await open({ clock: Clock, lang: "en" }, context);
    const results = await storedResults(page);
    for (const name of ["OPEN END", "TWO PAIRS", "WET JOINT"]) assert.match(results, new RegExp(name), "the next visit");
    await clickElement(page, "#clear-memory");
    await page.waitFor("zolmar.keptWrites >= 1", 10000, "the cleared memory kept");
    await page.close();

    page = await open({ clock: Clock, lang: "en" }, context);
    assert.doesNotMatch(await storedResults(page), /OPEN END/);
    await page.close();

    // A kept image that cannot be read is put aside; the instrument starts
    // with an empty memory.
    page = await open({ clock: Clock, lang: "en" }, context);
    await page.evaluate(`new Promise((done) => { const r = indexedDB.open("zolmar");
      r.onsuccess = () => { const t = r.result.transaction("memory", "readwrite");
        t.objectStore("memory").put(new Uint8Array([1, 2, 3]), "image"); t.oncomplete = done; }; })`);
    await page.close();
    page = await open({ clock: Clock, lang: "en" }, context);
    assert.equal(await page.evaluate("document.getElementById('messages').textContent"),
      "The memory kept in this browser could not be read (is not a memory image); it was put aside, and the instrument starts with an empty memory.");
    await page.waitFor(`new Promise((done) => { const r = indexedDB.open("zolmar");
      r.onsuccess = () => { const g = r.result.transaction("memory").objectStore("memory").get("refused");
        g.onsuccess = () => done(g.result && g.result.join() === "1,2,3"); }; })`, 5000, "the image put aside");
    await page.close();

    // A link that plays a demonstration neither reads nor writes it.
    page = await open({ clock: Clock, lang: "en", keys: "POWER wait:100" }, context);
    await clickElement(page, "#demo-memory");
    await page.waitFor("zolmar.memoryEvents.includes('opened')", 10000);
    await sleep(300);
    assert.equal(await page.evaluate("zolmar.keptWrites"), 0);
    await page.close();
  } finally {
    await browser.send("Target.disposeBrowserContext", { browserContextId: context }).catch(() => {});
  }
});

// The one line the headless tool prints for a refused image, without the
// path it names.
function headlessRefusal(path) {
  const r = spawnSync(HeadlessPath, ["--memory", path, "--keys", "wait:1", "--settle", "0"], { encoding: "utf8" });
  assert.equal(r.status, 2, `zolmar-headless refuses ${path}`);
  return r.stderr.trim().replace(/^.*?'[^']*' /, "");
}

test("memory images: saved in the desktop's format, damaged ones refused with its messages", async () => {
  const folder = join(Work, "memory-downloads");
  const page = await open({ clock: Clock, lang: "en" });
  try {
    await allowDownloads(page, folder);
    await clickElement(page, "#demo-memory");
    await page.waitFor("zolmar.memoryEvents.includes('opened')", 10000);
    await clickElement(page, "#save-memory");
    const saved = await downloaded(folder, [], ".img");
    assert.match(saved, /zolmar-memory-\d{8}-\d{6}\.img$/);
    // The desktop's reader takes it: the same results.
    const out = execFileSync(HeadlessPath, ["--memory", saved, "--clock", Clock.replace("T", " "), "--keys",
      "POWER wait:2500 RCL wait:300 F1 wait:600", "--settle", "0", "--screen-text"], { encoding: "utf8" });
    for (const name of ["OPEN END", "TWO PAIRS", "WET JOINT"]) assert.match(out, new RegExp(name));

    const demo = readFileSync(DemoImage);
    const flipped = Buffer.from(demo);
    flipped[flipped.length - 3] ^= 0x55;
    const Damaged = [
      ["empty.img", Buffer.alloc(0)],
      ["notes.img", Buffer.from("not a memory image at all\n")],
      ["cut.img", demo.subarray(0, demo.length - 100)],
      ["flipped.img", flipped],
      ["longer.img", Buffer.concat([demo, Buffer.from([0])])],
    ];
    await page.key(...F12);
    await page.waitFor("zolmar.screenText.lines[0] === 'MAIN MENU'", 10000, "the main menu");
    const offs = await page.evaluate("zolmar.offCount");
    for (const [name, bytes] of Damaged) {
      const path = join(Work, name);
      writeFileSync(path, bytes);
      const why = headlessRefusal(path);
      const events = await page.evaluate("zolmar.memoryEvents.length");
      await setFile(page, "#memory-file", path);
      await page.waitFor(`zolmar.memoryEvents.length > ${events}`, 10000, `${name} refused`);
      assert.equal(await page.evaluate("zolmar.memoryEvents.at(-1)"), "refused: " + why, name);
      assert.equal(await page.evaluate("document.getElementById('messages').textContent"), `'${name}' ${why}. The memory stays as it is.`);
    }
    // Nothing changed: the instrument ran on, the results are there.
    assert.equal(await page.evaluate("zolmar.offCount"), offs);
    await page.key(...RCL);
    await sleep(300);
    await page.key(...F1);
    await page.waitFor("zolmar.screenText.lines.some((l) => l.includes('OPEN END'))", 5000, "the results still there");
  } finally {
    await page.close();
  }
});

test("an image opened switches the instrument, and the page with it, to its language", async () => {
  const image = join(Work, "french.img");
  execFileSync(HeadlessPath, ["--memory", image, "--locale", "fr_FR.UTF-8", "--keys", "POWER wait:2500"]);
  const page = await open({ clock: Clock, lang: "en" });
  try {
    await page.key(...F12);
    await page.waitFor("zolmar.screenText.lines[0] === 'MAIN MENU'", 10000, "the main menu");
    await setFile(page, "#memory-file", image);
    // The running instrument switches off, takes the memory and comes on.
    await page.waitFor("zolmar.memoryEvents.includes('opened') && zolmar.language === 'fr'", 10000, "French");
    assert.equal(await page.evaluate("document.documentElement.lang"), "fr");
    assert.equal(await page.evaluate("document.querySelector('#memory-menu summary').textContent"), "Mémoire");
    await page.waitFor("zolmar.screenText.lines[0] === 'MENU PRINCIPAL'", 10000, "the French main menu");
  } finally {
    await page.close();
  }
});

test("a recording downloads as a movie and becomes a link that replays it", async () => {
  const folder = join(Work, "movie-downloads");
  const page = await open({ clock: Clock, lang: "de" });
  try {
    await allowDownloads(page, folder);
    await clickElement(page, "#record");
    await page.waitFor("zolmar.movieState === 1", 5000, "recording");
    const power = await keyCentre(page, "POWER"), down = await keyCentre(page, "DOWN"), right = await keyCentre(page, "RIGHT");
    await page.click(power.x, power.y);
    await sleep(2200);
    await page.tap(down.x, down.y);
    await sleep(300);
    await page.key("ArrowDown", "ArrowDown", 40);
    await sleep(300);
    await page.mouse("mousePressed", right.x, right.y);
    await sleep(1300);
    await page.mouse("mouseReleased", right.x, right.y);
    await sleep(200);
    await clickElement(page, "#record");
    await page.waitFor("zolmar.movieState === 0 && !document.getElementById('copy-link').disabled", 5000, "the recording");
    const log = await page.evaluate("zolmar.log");
    const recordedScreen = await page.evaluate("zolmar.screenText.lines");
    assert.match(await page.evaluate("document.getElementById('messages').textContent"), new RegExp(`^Aufgenommen: ${log.length} Tastenereignisse\\.$`));

    await clickElement(page, "#download-movie");
    const movie = await downloaded(folder, [], ".dat");
    const bytes = readFileSync(movie);
    assert.equal(bytes.length, 5 * log.length);
    // The held RIGHT sends its long-press code from the eighth count on.
    assert.deepEqual([...bytes].filter((_, i) => i % 5 === 0),
      log.map((e) => (e.key === right.index && e.count >= 8 ? 100 + e.key : e.key)));

    await clickElement(page, "#copy-link");
    await page.waitFor("zolmar.link !== ''", 5000, "the link");
    const link = new URL(await page.evaluate("zolmar.link"));
    assert.equal(link.pathname, new URL(await page.evaluate("location.href")).pathname);
    assert.equal(link.searchParams.get("lang"), "de");
    // The key script is --print-movie's, and it writes the same movie back.
    const keys = link.searchParams.get("keys");
    assert.equal(keys, execFileSync(HeadlessPath, ["--print-movie", movie], { encoding: "utf8" }));
    const again = join(Work, "again.dat");
    execFileSync(HeadlessPath, ["--keys", keys, "--write-movie", again]);
    assert.deepEqual(readFileSync(again), bytes);
    assert.match(keys, /^(wait:\d+ )?POWER\n/);
    assert.match(keys, /hold:RIGHT:\d+/);

    const replay = await browser.open(link.href);
    try {
      await replay.waitFor("window.zolmar && zolmar.scriptDoneMs >= 0", 20000, "the link's script to end");
      assert.deepEqual(await replay.evaluate("zolmar.errors"), []);
      await sleep(300);
      assert.deepEqual(await replay.evaluate("zolmar.screenText.lines"), recordedScreen, "the replay ends on the recorded screen");
    } finally {
      await replay.close();
    }
  } finally {
    await page.close();
  }
});

test("a recording too long for a link is refused with a message and still downloads", async () => {
  const folder = join(Work, "long-downloads");
  const page = await open({ clock: Clock, lang: "en" });
  try {
    await allowDownloads(page, folder);
    await clickElement(page, "#record");
    await page.waitFor("zolmar.movieState === 1", 5000, "recording");
    // Presses the instrument, switched off, reads and drops; the recording
    // keeps every one.
    const sends = [];
    for (let i = 0; i < 7000; ++i) {
      sends.push(page.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "1", code: "Digit1", windowsVirtualKeyCode: 49 }));
      sends.push(page.send("Input.dispatchKeyEvent", { type: "keyUp", key: "1", code: "Digit1", windowsVirtualKeyCode: 49 }));
    }
    await Promise.all(sends);
    await page.waitFor("zolmar.log.length === 7000", 10000, "the presses");
    await clickElement(page, "#record");
    await page.waitFor("!document.getElementById('copy-link').disabled", 5000, "the recording");
    await clickElement(page, "#copy-link");
    await page.waitFor("document.getElementById('messages').textContent.startsWith('The link would be')", 5000, "the refusal");
    assert.match(await page.evaluate("document.getElementById('messages').textContent"),
      /^The link would be [\d,]+ characters long, more than browsers accept \(65,536\); download the movie instead\.$/);
    assert.equal(await page.evaluate("zolmar.link"), "");
    await clickElement(page, "#download-movie");
    assert.equal(readFileSync(await downloaded(folder, [], ".dat")).length, 5 * 7000);
  } finally {
    await page.close();
  }
});
