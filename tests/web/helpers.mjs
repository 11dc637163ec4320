// What the page's browser tests share: where the page and the headless tool
// are, the headless tool's pictures for a key script, opening the page, and
// comparing pictures.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { decodePng, encodePng } from "./png.mjs";

export const Root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const PagePath = resolve(process.env.ZOLMAR_WEB_PAGE || join(Root, "build-web/index.html"));
export const HeadlessPath = resolve(process.env.ZOLMAR_HEADLESS || join(Root, "build/host/zolmar-headless"));
export const Clock = "2026-12-18T10:00:00";
export const Locales = { en: "en_GB.UTF-8", ru: "ru_RU.UTF-8", de: "de_DE.UTF-8", fr: "fr_FR.UTF-8" };
export const Work = mkdtempSync(join(tmpdir(), "zolmar-web-test-"));
export const DiffDir = process.env.ZOLMAR_SCREEN_DIFF_DIR || Work;
export const KeyNames = ["POWER", "F1", "F2", "F3", "F4", "RANGE", "UP", "SMOOTH", "ESC", "LEFT", "HELP", "RIGHT", "ENTER", "STO", "DOWN", "RCL", "START"];

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function checkBuilt() {
  for (const f of [PagePath, HeadlessPath]) assert.ok(existsSync(f), `${f} is missing (build it first)`);
}

export function cleanUp() {
  if (!process.env.ZOLMAR_SCREEN_DIFF_DIR) rmSync(Work, { recursive: true, force: true });
}

export function pageUrl(params) {
  return pathToFileURL(PagePath).href + "?" + new URLSearchParams(params).toString();
}

// The snapshots of zolmar-headless for keys (each "snap"), 320 x 240 RGB.
export function headlessSnaps(name, keys, lang) {
  const dir = join(Work, name);
  rmSync(dir, { recursive: true, force: true });
  execFileSync(HeadlessPath, ["--clock", Clock.replace("T", " "), "--locale", Locales[lang], "--keys", keys,
    "--settle", "0", "--snap-dir", dir]);
  return readdirSync(dir).filter((f) => f.endsWith(".png")).sort().map((f) => decodePng(readFileSync(join(dir, f))));
}

export async function openPage(browser, params, context = undefined) {
  const page = await browser.open(pageUrl(params), context);
  await page.waitFor("window.zolmar && zolmar.ready", 20000, "the page to start");
  return page;
}

export async function pageSnap(page, i) {
  return { width: 320, height: 240, rgb: Buffer.from(await page.evaluate(`zolmar.snapRgb(${i})`), "base64") };
}

export function assertSamePicture(name, expected, actual) {
  assert.equal(actual.rgb.length, expected.rgb.length, `${name}: size`);
  let differing = 0, first = -1;
  for (let i = 0; i < expected.rgb.length; i += 3) {
    if (expected.rgb[i] !== actual.rgb[i] || expected.rgb[i + 1] !== actual.rgb[i + 1] || expected.rgb[i + 2] !== actual.rgb[i + 2]) {
      if (first < 0) first = i / 3;
      ++differing;
    }
  }
  if (differing === 0) return;
  mkdirSync(DiffDir, { recursive: true });
  writeFileSync(join(DiffDir, `${name}.web.png`), encodePng(actual));
  writeFileSync(join(DiffDir, `${name}.headless.png`), encodePng(expected));
  const w = expected.width;
  assert.fail(`${name}: ${differing} pixels differ, the first at (${first % w}, ${Math.floor(first / w)}); ` +
    `pictures in ${DiffDir}`);
}

// The middle of the key button whose legend starts with name.
export async function keyCentre(page, name) {
  return page.evaluate(`(() => { const i = ${JSON.stringify(name)};
    const e = [...document.querySelectorAll(".key")].find((k) => k.getAttribute("aria-label").split(" ")[0] === i);
    const b = e.getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + b.height / 2, index: +e.dataset.key }; })()`);
}

// The middle of the element selector names, menus opened on the way.
export async function elementCentre(page, selector) {
  return page.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
    const menu = e.closest("details"); if (menu) menu.open = true;
    const b = e.getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
}

export async function clickElement(page, selector) {
  const c = await elementCentre(page, selector);
  await page.click(c.x, c.y);
}

// Waits for one new file in folder (a download); answers its path.
export async function downloaded(folder, before, suffix, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const files = existsSync(folder) ? readdirSync(folder).filter((f) => f.endsWith(suffix) && !before.includes(f)) : [];
    if (files.length) return join(folder, files[0]);
    if (Date.now() > until) assert.fail(`no ${suffix} file was downloaded into ${folder}`);
    await sleep(50);
  }
}
