// The web page in a real browser: key scripts from the URL, clicks, PC keys
// and the key buttons' auto-repeat give the same LCD pictures, pixel for
// pixel, as zolmar-headless with the same script and clock.
//
//   ZOLMAR_WEB_PAGE=build-web/index.html ZOLMAR_HEADLESS=build/host/zolmar-headless \
//     node --test tests/web/
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Browser } from "./browser.mjs";
import { decodePng } from "./png.mjs";
import {
  Clock, KeyNames, Work, assertSamePicture, checkBuilt, cleanUp, headlessSnaps, keyCentre, openPage as open, pageSnap,
  pageUrl, sleep,
} from "./helpers.mjs";

let browser;
const openPage = (params) => open(browser, params);

before(async () => {
  checkBuilt();
  browser = await Browser.launch();
});

after(async () => {
  await browser?.close();
  cleanUp();
});

// The same key script in the page and in the headless tool, each snapshot
// compared. The snapshots are taken from the LCD canvas as shown.
const Scripts = [
  {
    name: "power_on_menu_tdr",
    lang: "en",
    keys: "POWER wait:400 snap wait:1600 snap DOWN DOWN ENTER wait:1000 START wait:2000 snap",
    pictures: ["power_on", "main_menu", "tdr_measuring"],
  },
  {
    // Switched off from a menu, dark, and on again: a warm start.
    name: "power_cycle",
    lang: "fr",
    keys: "POWER wait:2000 DOWN DOWN POWER wait:500 snap POWER wait:2000 snap",
    pictures: ["switched_off", "warm_start_fr"],
  },
  {
    name: "help_ru",
    lang: "ru",
    keys: "POWER wait:2000 UP UP UP UP UP ENTER DOWN ENTER ENTER wait:500 snap",
    pictures: ["help_page_ru"],
  },
];

for (const s of Scripts) {
  test(`key script "${s.name}" draws what the headless tool draws`, async () => {
    const expected = headlessSnaps(s.name, s.keys, s.lang);
    assert.equal(expected.length, s.pictures.length);
    const page = await openPage({ view: "lcd", clock: Clock, lang: s.lang, keys: s.keys });
    try {
      await page.waitFor(`zolmar.snaps.length >= ${s.pictures.length}`, 30000, "the script's snapshots");
      for (let i = 0; i < s.pictures.length; ++i) assertSamePicture(s.pictures[i], expected[i], await pageSnap(page, i));
      assert.deepEqual(await page.evaluate("zolmar.errors"), []);
    } finally {
      await page.close();
    }
  });
}

// What the browser shows of the canvas: a whole number of device pixels per
// LCD pixel, never smoothed, at 1x in view=lcd and scaled to fit the window.
const Views = [
  { name: "view_lcd", params: { view: "lcd" }, width: 800, height: 600, dpr: 1, pixels: 1 },
  { name: "panel_1x", params: {}, width: 800, height: 600, dpr: 1, pixels: 1 },
  { name: "panel_2x", params: {}, width: 1400, height: 1100, dpr: 1, pixels: 2 },
  { name: "panel_3x", params: {}, width: 1400, height: 1600, dpr: 1, pixels: 3 },
  { name: "panel_dpr_1_5", params: {}, width: 800, height: 900, dpr: 1.5, pixels: 2 },
];

test("the LCD canvas is shown with whole, unsmoothed pixels", async () => {
  for (const v of Views) {
    const page = await browser.open("about:blank");
    try {
      await page.send("Emulation.setDeviceMetricsOverride", { width: v.width, height: v.height, deviceScaleFactor: v.dpr, mobile: false });
      await page.send("Page.navigate", { url: pageUrl({ ...v.params, clock: Clock, lang: "en", keys: "POWER wait:2000" }) });
      await page.waitFor("window.zolmar && zolmar.scriptDoneMs >= 0 && zolmar.paints > 2", 20000, "the main menu");
      const r = await page.evaluate(`(() => { const b = document.getElementById("lcd").getBoundingClientRect();
        return { x: b.left, y: b.top, w: b.width, h: b.height }; })()`);
      if (v.params.view === "lcd") assert.deepEqual(r, { x: 0, y: 0, w: 320, h: 240 }, v.name);
      assert.equal(Math.round(r.w * v.dpr), 320 * v.pixels, `${v.name}: width in device pixels`);
      let same = false;
      for (let attempt = 0; attempt < 5 && !same; ++attempt) {
        const before = await page.evaluate("zolmar.snapNow(), zolmar.snapRgb(zolmar.snaps.length - 1)");
        const shot = await page.send("Page.captureScreenshot", { format: "png" });
        const afterShot = await page.evaluate("zolmar.snapNow(), zolmar.snapRgb(zolmar.snaps.length - 1)");
        if (before !== afterShot) continue;   // the status-line clock moved meanwhile
        same = true;
        const lcd = Buffer.from(before, "base64");
        // The canvas's device pixels, cut from the whole window.
        const whole = decodePng(Buffer.from(shot.data, "base64"));
        const n = v.pixels, x0 = Math.round(r.x * v.dpr), y0 = Math.round(r.y * v.dpr);
        const image = { width: 320 * n, height: 240 * n, rgb: Buffer.alloc(320 * n * 240 * n * 3) };
        for (let y = 0; y < image.height; ++y)
          whole.rgb.copy(image.rgb, y * image.width * 3, ((y0 + y) * whole.width + x0) * 3, ((y0 + y) * whole.width + x0 + image.width) * 3);
        const scaled = Buffer.alloc(image.rgb.length);
        for (let y = 0; y < image.height; ++y)
          for (let x = 0; x < image.width; ++x) lcd.copy(scaled, (y * image.width + x) * 3, (Math.floor(y / n) * 320 + Math.floor(x / n)) * 3, (Math.floor(y / n) * 320 + Math.floor(x / n)) * 3 + 3);
        assertSamePicture(v.name, { width: image.width, height: image.height, rgb: scaled }, image);
      }
      assert.ok(same, `${v.name}: the LCD never stood still`);
    } finally {
      await page.close();
    }
  }
});

test("clicks, a touch, PC keys and a held key give the headless tool's screen", async () => {
  const page = await openPage({ clock: Clock, lang: "en" });
  try {
    await page.waitFor("zolmar.virtualNow() > 300");
    assert.equal(await page.evaluate("zolmar.lampOn"), false, "the ON lamp is dark while off");
    const power = await keyCentre(page, "POWER");
    const down = await keyCentre(page, "DOWN");
    const right = await keyCentre(page, "RIGHT");
    await page.click(power.x, power.y);
    await sleep(2200);
    assert.equal(await page.evaluate("zolmar.lampOn"), true, "the ON lamp is lit while on");
    await page.tap(down.x, down.y);
    await sleep(400);
    await page.key("ArrowDown", "ArrowDown", 40);
    await sleep(400);
    await page.key("Enter", "Enter", 13);
    await sleep(1200);
    await page.mouse("mousePressed", right.x, right.y);
    await sleep(1550);
    await page.mouse("mouseReleased", right.x, right.y);
    await sleep(200);
    const snapAt = Math.ceil(await page.evaluate("zolmar.virtualNow()")) + 200;
    await page.evaluate(`zolmar.snapAt(${snapAt})`);
    await page.waitFor("zolmar.snaps.length >= 1", 5000, "the snapshot");
    const log = await page.evaluate("zolmar.log");

    // One code per click and PC key; the held RIGHT repeats after 500 ms and
    // then every 100 ms, the desktop button's timing.
    const held = log.filter((e) => e.key === right.index);
    assert.deepEqual(log.filter((e) => e.key !== right.index).map((e) => [e.key, e.count]),
      [[power.index, 1], [down.index, 1], [down.index, 1], [KeyNames.indexOf("ENTER"), 1]]);
    assert.ok(held.length >= 12 && held.length <= 20, `RIGHT repeated ${held.length} times`);
    held.forEach((e, i) => {
      assert.equal(e.count, i + 1);
      assert.equal(e.ms - held[0].ms, i === 0 ? 0 : 400 + 100 * i, `repeat ${i + 1}`);
    });

    // The same events as a key script, the snapshot at the same moment.
    let keys = "", cursor = 0;
    for (const e of log) {
      if (e.key === right.index && e.count > 1) continue;
      assert.ok(e.ms >= cursor, "presses at least 100 ms apart");
      if (e.key === right.index) {
        const last = held[held.length - 1].ms;
        keys += `wait:${e.ms - cursor} hold:RIGHT:${last - e.ms} `;
        cursor = last;
      } else {
        keys += `wait:${e.ms - cursor} ${KeyNames[e.key]} `;
        cursor = e.ms + 100;
      }
    }
    keys += `wait:${snapAt - cursor} snap`;
    const [expected] = headlessSnaps("clicks", keys, "en");
    assertSamePicture("clicks", expected, await pageSnap(page, 0));
  } finally {
    await page.close();
  }
});

// A movie of the desktop's format: POWER at tick 1, DOWN at tick 45.
function movieDataUrl() {
  const records = Buffer.from([0, 1, 0, 0, 0, 14, 45, 0, 0, 0]);
  return "data:application/octet-stream;base64," + records.toString("base64");
}

test("a movie from the link plays in a loop and the panel ignores clicks meanwhile", async () => {
  const page = await openPage({ clock: Clock, lang: "en", movie: movieDataUrl() });
  try {
    await page.waitFor("zolmar.movieState === 2", 5000, "the movie to play");
    const start = await page.evaluate("zolmar.virtualNow()");
    const f1 = await keyCentre(page, "F1");
    await page.click(f1.x, f1.y);
    await page.key("ArrowUp", "ArrowUp", 38);
    // Once through (2.25 s), switched off at the end, and on again.
    await page.waitFor(`zolmar.virtualNow() > ${start + 4000}`, 10000);
    assert.deepEqual(await page.evaluate("zolmar.log"), []);
    assert.equal(await page.evaluate("zolmar.movieState"), 2);
    assert.ok((await page.evaluate("zolmar.offCount")) >= 1, "the movie started over");

    // A movie chosen in the file dialog replaces it and plays from its start.
    const chosen = join(Work, "chosen.dat");
    writeFileSync(chosen, Buffer.from([0, 1, 0, 0, 0]));
    const { root } = await page.send("DOM.getDocument");
    const { nodeId } = await page.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#movie-file" });
    const offs = await page.evaluate("zolmar.offCount");
    await page.send("DOM.setFileInputFiles", { nodeId, files: [chosen] });
    await page.waitFor("document.getElementById('messages').textContent === 'Playing movie: chosen.dat'", 5000);
    await page.waitFor(`zolmar.offCount > ${offs}`, 5000, "the old movie to stop");
    assert.equal(await page.evaluate("zolmar.movieState"), 2);
  } finally {
    await page.close();
  }
});

// What the headless tool refuses to play, the page refuses too, saying why.
test("a movie past the limits is not played and one line says why", async () => {
  const years = Buffer.from([0, 2, 0, 0, 0, 1, 0xff, 0xff, 0xff, 0x7f]);
  const page = await openPage({ clock: Clock, lang: "en", movie: "data:application/octet-stream;base64," + years.toString("base64") });
  try {
    await page.waitFor("zolmar.errors.length > 0", 5000, "the movie to be refused");
    const [message] = await page.evaluate("zolmar.errors");
    assert.match(message, /^movie: record 2 is due at tick 2147483647, past the limit of 17280000 \(10 virtual days\)$/);
    assert.equal(await page.evaluate("zolmar.movieState"), 0);
    assert.equal(await page.evaluate("document.getElementById('messages').textContent"), message);
  } finally {
    await page.close();
  }
});

test("a long key script is read whole", async () => {
  // 7,000 characters of one-millisecond waits, then POWER: done at 3,100 ms.
  const page = await openPage({ view: "lcd", clock: Clock, keys: "wait:1 ".repeat(1000) + "POWER wait:2000" });
  try {
    await page.waitFor("zolmar.scriptDoneMs >= 0", 20000, "the end of the script");
    assert.equal(await page.evaluate("zolmar.scriptDoneMs"), 3100);
    assert.deepEqual(await page.evaluate("zolmar.errors"), []);
  } finally {
    await page.close();
  }
});

// Bad URL parameters: one line on the page, the rest of the page works.
const BadParameters = [
  [{ keys: "POWER BOGUS" }, "keys: unknown key or step 'BOGUS'"],
  [{ keys: "wait:x" }, "keys: malformed wait step 'wait:x' (expected wait:MS)"],
  [{ clock: "2026-12-18 10:00:00" }, "clock: '2026-12-18 10:00:00' is not YYYY-MM-DDThh:mm:ss in 2000..2099"],
  [{ clock: "2126-12-18T10:00:00" }, "clock: '2126-12-18T10:00:00' is not YYYY-MM-DDThh:mm:ss in 2000..2099"],
  [{ lang: "es" }, "lang: 'es' is not en, ru, de or fr"],
  [{ view: "panel" }, "view: 'panel' is not lcd"],
  // The headless tool's limits, and a long bad value cut to a readable line.
  [{ keys: "hold:UP:864000001" }, "keys: the key scripts take 864000001 ms, more than the 864000000 (10 virtual days) a run may take"],
  [{ keys: "wait:1 ".repeat(40000) }, "keys: the key scripts have 280000 bytes, more than the 262144 a run takes"],
  [{ keys: "snap ".repeat(1001) }, "keys: the key scripts have 1001 snaps, more than the 1000 a run takes"],
  [{ lang: "x".repeat(5000) }, "lang: '" + "x".repeat(60) + "...' (5000 bytes) is not en, ru, de or fr"],
];

test("bad URL parameters are reported on the page", async () => {
  for (const [params, message] of BadParameters) {
    const page = await openPage(params);
    try {
      assert.deepEqual(await page.evaluate("zolmar.errors"), [message]);
      assert.equal(await page.evaluate("document.getElementById('messages').textContent"), message);
    } finally {
      await page.close();
    }
  }
});

// Without lang the browser's language picks the screens' language, as the
// PC locale does on the desktop; Screenshot downloads the canvas as PNG.
test("the browser's language and the screenshot download", async () => {
  const downloads = join(Work, "downloads");
  mkdirSync(downloads, { recursive: true });
  const page = await browser.open("about:blank");
  try {
    const { userAgent } = await browser.send("Browser.getVersion");
    await page.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: "de-DE" });
    await browser.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, browserContextId: page.context });
    const keys = "POWER wait:2000 snap";
    await page.send("Page.navigate", { url: pageUrl({ clock: Clock, keys }) });
    await page.waitFor("window.zolmar && zolmar.snaps.length >= 1", 20000, "the snapshot");
    assert.equal(await page.evaluate("navigator.language"), "de-DE");
    const [expected] = headlessSnaps("browser_language", keys, "de");
    assertSamePicture("main_menu_de", expected, await pageSnap(page, 0));

    const button = await page.evaluate(`(() => { const b = document.getElementById("screenshot").getBoundingClientRect();
      return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
    const before = await page.evaluate("zolmar.snapNow(), zolmar.snapRgb(zolmar.snaps.length - 1)");
    await page.click(button.x, button.y);
    const until = Date.now() + 10000;
    let files = [];
    while (Date.now() < until && !(files = readdirSync(downloads).filter((f) => f.endsWith(".png"))).length) await sleep(50);
    assert.equal(files.length, 1, "one PNG downloaded");
    assert.match(files[0], /^zolmar-\d{8}-\d{6}\.png$/);
    const shot = decodePng(readFileSync(join(downloads, files[0])));
    const after = await page.evaluate("zolmar.snapNow(), zolmar.snapRgb(zolmar.snaps.length - 1)");
    // The status-line clock may have moved on between the two reads.
    const matches = [before, after].some((b) => Buffer.from(b, "base64").equals(shot.rgb));
    assert.ok(shot.width === 320 && shot.height === 240 && matches, "the PNG is the canvas");
  } finally {
    await page.close();
  }
});
