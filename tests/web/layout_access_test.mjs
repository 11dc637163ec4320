// The page at phone and desktop sizes with touch, the accessibility checker
// at each, the keys from the keyboard, the LCD's text alternative and the
// page's language.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Browser } from "./browser.mjs";
import { Clock, DiffDir, KeyNames, Root, checkBuilt, cleanUp, keyCentre, openPage, pageUrl, sleep } from "./helpers.mjs";

const AxeSource = readFileSync(join(Root, "tests/web/node_modules/axe-core/axe.min.js"), "utf8");

let browser;

before(async () => {
  checkBuilt();
  browser = await Browser.launch();
});

after(async () => {
  await browser?.close();
  cleanUp();
});

// axe-core's violations on the page as it is now: [{id, targets}].
async function axeViolations(page) {
  await page.evaluate(AxeSource + "; true");
  return page.evaluate(`axe.run(document, { resultTypes: ["violations"] })
    .then((r) => r.violations.map((v) => ({ id: v.id, targets: v.nodes.map((n) => n.target.join(" ")) })))`);
}

const Sizes = [
  { name: "phone_320x568", width: 320, height: 568, dpr: 2, mobile: true },
  { name: "phone_390x844", width: 390, height: 844, dpr: 3, mobile: true },
  { name: "phone_landscape_844x390", width: 844, height: 390, dpr: 3, mobile: true },
  { name: "desktop_1280x800", width: 1280, height: 800, dpr: 1, mobile: false },
];

// What a user sees of the panel: the LCD, the keys, the page's extent.
const Geometry = `(() => {
  const box = (e) => { const b = e.getBoundingClientRect(); return { x: b.left, y: b.top, w: b.width, h: b.height }; };
  return { lcd: box(document.getElementById("lcd")), panel: box(document.getElementById("panel")),
           keys: [...document.querySelectorAll(".key")].map(box),
           scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
           width: innerWidth, height: innerHeight, layout: zolmar.layout };
})()`;

test("the panel fits phones in both orientations and a desktop window, touch works, axe finds nothing", async () => {
  for (const s of Sizes) {
    const page = await browser.open("about:blank");
    try {
      await page.send("Emulation.setDeviceMetricsOverride", { width: s.width, height: s.height, deviceScaleFactor: s.dpr, mobile: s.mobile });
      await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
      await page.send("Page.navigate", { url: pageUrl({ clock: Clock, lang: "en" }) });
      await page.waitFor("window.zolmar && zolmar.ready", 20000, "the page to start");
      const power = await keyCentre(page, "POWER");
      await page.tap(power.x, power.y);
      await page.waitFor("zolmar.screenText.lines[0] === 'MAIN MENU'", 10000, `${s.name}: the main menu`);
      const down = await keyCentre(page, "DOWN");
      await page.tap(down.x, down.y);
      await page.waitFor("zolmar.log.length >= 2", 5000);
      assert.deepEqual(await page.evaluate("zolmar.log.map((e) => e.key)"), [0, KeyNames.indexOf("DOWN")], `${s.name}: taps`);

      const g = await page.evaluate(Geometry);
      const { lcd } = g;
      // No sideways scrolling; the LCD whole in the window, its pixels square.
      assert.ok(g.scrollWidth <= g.width, `${s.name}: ${g.scrollWidth} px wide in ${g.width}`);
      assert.ok(lcd.x >= 0 && lcd.y >= 0 && lcd.x + lcd.w <= g.width && lcd.y + lcd.h <= g.height, `${s.name}: LCD ${JSON.stringify(lcd)}`);
      assert.ok(Math.abs(lcd.w * 3 - lcd.h * 4) < 0.1, `${s.name}: LCD ${lcd.w} x ${lcd.h}`);
      if (g.layout.whole) assert.equal(Math.round(lcd.w * s.dpr), 320 * g.layout.devicePixels, `${s.name}: whole device pixels`);
      assert.ok(g.layout.devicePixels >= 1, `${s.name}: at least one device pixel per LCD pixel`);
      // Every key on the page, in the window (landscape: beside the LCD) or
      // below it, reached by scrolling.
      for (const [i, k] of g.keys.entries()) {
        assert.ok(k.x >= 0 && k.x + k.w <= g.width && k.y >= 0 && k.y + k.h <= g.scrollHeight, `${s.name}: ${KeyNames[i]} at ${JSON.stringify(k)}`);
        if (s.width > s.height) assert.ok(k.y + k.h <= g.height, `${s.name}: ${KeyNames[i]} needs scrolling`);
      }
      // Centred across the window.
      const right = g.width - (g.panel.x + g.panel.w);
      assert.ok(Math.abs(g.panel.x - right) <= 1, `${s.name}: ${g.panel.x} px left, ${right} px right`);
      if (s.width > s.height && s.mobile) assert.equal(g.layout.arrangement, "wide", `${s.name}: keypad beside the LCD`);

      assert.deepEqual(await axeViolations(page), [], `${s.name}: axe`);
      const shot = await page.send("Page.captureScreenshot", { format: "png" });
      mkdirSync(DiffDir, { recursive: true });
      writeFileSync(join(DiffDir, `${s.name}.png`), Buffer.from(shot.data, "base64"));
    } finally {
      await page.close();
    }
  }
});

test("the toolbar's menus stay inside a narrow window in the longest language", async () => {
  const page = await browser.open("about:blank");
  try {
    await page.send("Emulation.setDeviceMetricsOverride", { width: 320, height: 568, deviceScaleFactor: 2, mobile: true });
    await page.send("Page.navigate", { url: pageUrl({ lang: "ru" }) });
    await page.waitFor("window.zolmar && zolmar.ready", 20000, "the page to start");
    for (const menu of ["movie-menu", "memory-menu"]) {
      const r = await page.evaluate(`(() => { const d = document.getElementById("${menu}"); d.open = true;
        return new Promise((done) => setTimeout(() => { const b = d.querySelector(".menu-items").getBoundingClientRect();
          done({ left: b.left, right: b.right, width: innerWidth }); }, 100)); })()`);
      assert.ok(r.left >= 0 && r.right <= r.width, `${menu}: ${JSON.stringify(r)}`);
    }
  } finally {
    await page.close();
  }
});

test("pinch zoom is allowed", async () => {
  const page = await openPage(browser, { lang: "en" });
  try {
    const viewport = await page.evaluate("document.querySelector('meta[name=viewport]').content");
    assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
  } finally {
    await page.close();
  }
});

const Tab = () => ["Tab", "Tab", 9];
const FocusedName = "document.activeElement.getAttribute('aria-label') || document.activeElement.textContent";

test("the keys are buttons in the Tab order with their names; Enter and Space press the focused one", async () => {
  const page = await openPage(browser, { clock: Clock, lang: "en" });
  try {
    // The toolbar first, then the seventeen keys in the panel's order.
    const names = [];
    for (let i = 0; i < 20; ++i) {
      await page.key(...Tab());
      names.push(await page.evaluate(FocusedName));
    }
    assert.deepEqual(names.slice(0, 3), ["Movie", "Memory", "Screenshot"]);
    assert.equal(names[3], "POWER (PC key: F12)");
    assert.equal(names[4], "F1 / 1 (PC key: F1, 1)");
    assert.equal(names[7], "F4 / DEL (PC key: F4, Backspace)");
    assert.equal(names[13], "? / 8 tuv (PC key: 8, ?)");
    assert.equal(names[19], "START/STOP (PC key: S)");
    assert.deepEqual(await page.evaluate("[...document.querySelectorAll('.key')].map((k) => [k.tagName, k.tabIndex])"),
      KeyNames.map(() => ["BUTTON", 0]));

    // Back to POWER: Enter presses it (and only it), the focus ring shows.
    for (let i = 0; i < 16; ++i) await page.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Tab", code: "Tab", windowsVirtualKeyCode: 9, modifiers: 8 });
    assert.equal(await page.evaluate(FocusedName), "POWER (PC key: F12)");
    const ring = await page.evaluate("(() => { const s = getComputedStyle(document.activeElement); return [s.outlineStyle, parseFloat(s.outlineWidth)]; })()");
    assert.equal(ring[0], "solid");
    assert.ok(ring[1] >= 2, `focus ring ${ring[1]} px`);
    await page.key("Enter", "Enter", 13, "\r");
    await page.waitFor("zolmar.screenText.lines[0] === 'MAIN MENU'", 10000, "the main menu");
    // Space on DOWN: the menu's choice moves.
    for (let i = 0; i < 14; ++i) await page.key(...Tab());
    assert.match(await page.evaluate(FocusedName), /^DOWN/);
    await page.key(" ", "Space", 32, " ");
    await page.waitFor("zolmar.screenText.lines.includes('> L2 INDIVIDUAL')", 5000, "the choice to move");
    assert.deepEqual(await page.evaluate("zolmar.log.map((e) => [e.key, e.count])"), [[0, 1], [KeyNames.indexOf("DOWN"), 1]]);
  } finally {
    await page.close();
  }
});

test("the LCD's texts are read in order, the changed lines only, politely", async () => {
  const page = await openPage(browser, { clock: Clock, lang: "en" });
  try {
    const region = "document.getElementById('lcd-lines')";
    assert.equal(await page.evaluate(`${region}.getAttribute('aria-live')`), "polite");
    assert.deepEqual(await page.evaluate(`[...${region}.children].map((p) => p.textContent)`), ["The instrument is off."]);
    await page.key("F12", "F12", 123);
    await page.waitFor("zolmar.screenText.lines[0] === 'MAIN MENU'", 10000, "the main menu");
    const lines = await page.evaluate(`[...${region}.children].map((p) => p.innerHTML)`);
    assert.deepEqual(lines.slice(0, 4), ["MAIN MENU", "SINGLE PAIR", "MEASUREMENT", "<mark>L1 INDIVIDUAL</mark>"]);
    assert.equal(lines.at(-1), "F1: CABLE");
    assert.match(await page.evaluate("document.getElementById('lcd-status').textContent"), /^18\/12\/2026-10:00:0\d Batt:>95% Mem:100%$/);
    // A choice moving down: the two lines that change are written, the
    // others left alone, so a screen reader announces just those.
    await page.evaluate(`window.touched = new Set(); new MutationObserver((ms) => ms.forEach((m) => {
      let n = m.target; while (n.parentNode !== ${region}) n = n.parentNode; touched.add(n.textContent);
    })).observe(${region}, { subtree: true, childList: true, characterData: true })`);
    await page.key("ArrowDown", "ArrowDown", 40);
    await page.waitFor("zolmar.screenText.lines.includes('> L2 INDIVIDUAL')", 5000, "the choice to move");
    await sleep(200);
    assert.deepEqual(await page.evaluate("[...touched].sort()"), ["L1 INDIVIDUAL", "L2 INDIVIDUAL"]);
    // The status line is not a live region: its clock ticks every second,
    // and a tick leaves the lines alone.
    assert.equal(await page.evaluate("document.getElementById('lcd-status').closest('[aria-live]')"), null);
    const status = "document.getElementById('lcd-status').textContent";
    const before = await page.evaluate(status);
    await page.evaluate("touched.clear()");
    await page.waitFor(`${status} !== ${JSON.stringify(before)}`, 5000, "the status line's clock to tick");
    assert.match(await page.evaluate(status), /^18\/12\/2026-10:00:\d\d Batt:>95% Mem:100%$/);
    assert.equal(await page.evaluate("zolmar.screenText.status"), await page.evaluate(status));
    assert.deepEqual(await page.evaluate("[...touched]"), []);
    // Switched off, the text says so at once.
    await page.key("F12", "F12", 123);
    await page.waitFor("!zolmar.lit", 10000, "the LCD to go dark");
    assert.deepEqual(await page.evaluate(`[...${region}.children].map((p) => p.textContent)`), ["The instrument is off."]);
    assert.equal(await page.evaluate(status), "");
  } finally {
    await page.close();
  }
});

test("the page speaks the language of the instrument's screens", async () => {
  const page = await openPage(browser, { clock: Clock, lang: "ru" });
  try {
    assert.equal(await page.evaluate("document.documentElement.lang"), "ru");
    await page.key("F12", "F12", 123);
    await page.waitFor("zolmar.screenText.lines[0] === 'ГЛАВНОЕ МЕНЮ'", 10000, "the Russian main menu");
    assert.equal(await page.evaluate("document.documentElement.lang"), "ru");
    assert.deepEqual(await page.evaluate("[...document.querySelectorAll('#bar summary, #screenshot')].map((e) => e.textContent)"),
      ["Фильм", "Память", "Снимок экрана"]);
    assert.equal(await page.evaluate("document.querySelector('.key').getAttribute('aria-label')"), "POWER (клавиша ПК: F12)");
    assert.equal(await page.evaluate("document.getElementById('lcd').getAttribute('aria-label')"), "ЖК-экран");
    // Every text of the page in every language of the screens.
    const missing = await page.evaluate(`Object.entries(ZolmarTexts).flatMap(([lang, t]) =>
      Object.keys(ZolmarTexts.en).filter((k) => k !== "line" && !t[k]).map((k) => lang + ": " + k))`);
    assert.deepEqual(missing, []);
    assert.deepEqual(await page.evaluate("Object.keys(ZolmarTexts)"), ["en", "ru", "de", "fr"]);
  } finally {
    await page.close();
  }
});

test("every bad URL parameter is reported, each once", async () => {
  const url = pageUrl({}) + "keys=POWER%20BOGUS&clock=noon&lang=es&view=panel&colour=red&lang=de&colour=blue";
  const page = await browser.open(url);
  try {
    await page.waitFor("window.zolmar && zolmar.ready", 20000, "the page to start");
    const expected = [
      "keys: unknown key or step 'BOGUS'",
      "clock: 'noon' is not YYYY-MM-DDThh:mm:ss in 2000..2099",
      "lang: 'es' is not en, ru, de or fr",
      "view: 'panel' is not lcd",
      "colour: not a parameter of this page (keys, clock, lang, movie, view)",
      "lang: given more than once; the first is used",
    ];
    assert.deepEqual(await page.evaluate("zolmar.errors"), expected);
    assert.deepEqual(await page.evaluate("[...document.querySelectorAll('#messages li')].map((l) => l.textContent)"), expected);
  } finally {
    await page.close();
  }
});
