// The web page's figures for the README, measured in one run next to the
// desktop program: the page's size, the time to the first painted LCD on
// localhost, and the CPU of the browser (every Chromium process) and of
// zolmar-demo while idle at the main menu and while "L1 CONTINUOUS" measures.
//
// The idle page's CPU is set beside the yardsticks measured in the same
// round (a bare page, a page running only a 50-ms timer, a page whose canvas
// changes once a second): each round's ratios, then the medians.
//
//   bench/web_figures.sh [--seconds S] [--rounds R] [--port P] [--display N]
//     (builds nothing; run scripts/web.sh and the normal build first)
//   --port P: serve the page on 127.0.0.1:P (default: any free port);
//   --display N: the desktop program's Xvfb on :N (default 90 + pid % 9).
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { gzipSync } from "node:zlib";
import { createServer } from "node:http";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { Browser } from "../tests/web/browser.mjs";

const Root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const Page = resolve(process.env.ZOLMAR_WEB_PAGE || join(Root, "build-web/index.html"));
const Desktop = join(Root, "build/host/desktop/zolmar-demo");
const Usage = "usage: bench/web_figures.sh [--seconds S] [--rounds R] [--port P] [--display N]";
const Options = { seconds: 60, rounds: 1, port: 0, display: 90 + (process.pid % 9) };
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  const name = a.startsWith("--") ? a.slice(2) : "seconds";   // a bare number: the seconds, as before
  const value = a.startsWith("--") ? process.argv[++i] : a;
  if (!(name in Options) || !/^:?\d+$/.test(value ?? "")) {
    console.error(`bench/web_figures.sh: bad argument '${a}'; ${Usage}`);
    process.exit(2);
  }
  Options[name] = Number(value.replace(":", ""));
}
const Seconds = Options.seconds;
const Clock = "2026-12-18T10:00:00";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The run time of each thread of pid and all its descendants, in seconds
// by thread id: what the kernel keeps in nanoseconds
// (/proc/PID/task/TID/schedstat), so a window of a few seconds at a fraction
// of a percent is not lost in the 10-ms steps of /proc/PID/stat.
function treeThreads(root) {
  const parents = new Map();
  for (const d of readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, "utf8");
      parents.set(Number(d), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // gone meanwhile
    }
  }
  const threads = new Map();
  for (const pid of parents.keys()) {
    let q = pid;
    while (q > 1 && q !== root) q = parents.get(q) ?? 0;
    if (q !== root) continue;
    try {
      for (const t of readdirSync(`/proc/${pid}/task`))
        threads.set(t, Number(readFileSync(`/proc/${pid}/task/${t}/schedstat`, "utf8").split(" ")[0]) / 1e9);
    } catch {
      // gone meanwhile
    }
  }
  return threads;
}

// The CPU seconds of root's tree between two treeThreads: a thread started
// meanwhile counts whole; one that ended takes only its last stretch with it
// (the browser's idle workers end after a long rest).
function cpuBetween(before, after) {
  let total = 0;
  for (const [t, s] of after) total += s - (before.get(t) ?? 0);
  return total;
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

async function main() {
  const html = readFileSync(Page);
  console.log(`page: ${html.length} bytes, ${gzipSync(html, { level: 9 }).length} bytes gzip -9`);
  // The demonstration's memory image, embedded in base64.
  const demoImage = /window\.ZolmarDemoMemory = "([^"]*)"/.exec(html.toString("latin1"));
  if (demoImage) console.log(`  of which the demonstration's memory image: ${demoImage[1].length} bytes (base64)`);

  const server = createServer((req, res) => {
    res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    res.end(html);
  });
  await new Promise((r) => server.listen(Options.port, "127.0.0.1", r));
  const base = `http://127.0.0.1:${server.address().port}/index.html`;

  const browser = await Browser.launch();
  const paint = [], lit = [];
  for (let i = 0; i < 7; ++i) {
    const page = await browser.open(`${base}?keys=POWER&clock=${Clock}`);
    await page.waitFor("window.zolmar && zolmar.firstLitMs >= 0");
    paint.push(await page.evaluate("zolmar.firstPaintMs"));
    lit.push(await page.evaluate("zolmar.firstLitMs"));
    await page.close();
  }
  console.log(`first painted LCD (black, off) after navigation: median ${median(paint).toFixed(0)} ms, ` +
    `range ${Math.min(...paint).toFixed(0)}-${Math.max(...paint).toFixed(0)} ms`);
  console.log(`first lit LCD (start-up picture, keys=POWER): median ${median(lit).toFixed(0)} ms, ` +
    `range ${Math.min(...lit).toFixed(0)}-${Math.max(...lit).toFixed(0)} ms`);
  // A plain visit reads the memory kept in the browser first: none on the
  // first visit, the demonstration's on the next ones.
  for (const kept of demoImage ? [false, true] : [false]) {
    const times = [];
    for (let i = 0; i < 7; ++i) {
      const context = await browser.newContext();
      if (kept) {
        const first = await browser.open(`${base}?clock=${Clock}`, context);
        await first.waitFor("window.zolmar && zolmar.ready");
        await first.evaluate("window.confirm = () => true; document.getElementById('demo-memory').click()");
        await first.waitFor("zolmar.keptWrites >= 1");
        await first.close();
      }
      const page = await browser.open(`${base}?clock=${Clock}`, context);
      await page.waitFor("window.zolmar && zolmar.firstPaintMs >= 0");
      times.push(await page.evaluate("zolmar.firstPaintMs"));
      await page.close();
      await browser.send("Target.disposeBrowserContext", { browserContextId: context });
    }
    console.log(`first painted LCD of a plain visit, ${kept ? "the demonstration's memory kept" : "nothing kept"}: ` +
      `median ${median(times).toFixed(0)} ms, range ${Math.min(...times).toFixed(0)}-${Math.max(...times).toFixed(0)} ms`);
  }
  await browser.close();

  // The desktop program under its own Xvfb, started afresh for each phase
  // with its own HOME (no zoom remembered from another run), keys sent
  // with xdotool.
  const display = ":" + Options.display;
  const xvfb = spawn("Xvfb", [display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], { stdio: "ignore" });
  await sleep(1000);
  const home = mkdtempSync(join(tmpdir(), "zolmar-figures-"));
  const env = { ...process.env, DISPLAY: display, QT_QPA_PLATFORM: "xcb", HOME: home, XDG_CONFIG_HOME: join(home, ".config") };
  let demo = null, window = "";
  const xdotool = (...args) => execFileSync("xdotool", args, { env });
  // No window manager: focus the window, then type through XTEST.
  const key = (k) => {
    xdotool("windowfocus", "--sync", window);
    xdotool("key", k);
  };
  const startDesktop = async () => {
    rmSync(home, { recursive: true, force: true });
    demo = spawn(Desktop, [], { env, stdio: "ignore" });
    await sleep(2000);
    window = xdotool("search", "--sync", "--onlyvisible", "--name", "ZOLMAR").toString().trim().split("\n")[0];
    key("F12");
    await sleep(2500);
  };

  const phases = [
    { name: "idle at the main menu", keys: "POWER wait:2000", desktop: async () => {} },
    {
      name: 'measuring "L1 CONTINUOUS"', keys: "POWER wait:2000 DOWN DOWN ENTER wait:1000 START",
      desktop: async () => {
        for (const k of ["Down", "Down", "Return"]) {
          key(k);
          await sleep(300);
        }
        await sleep(1000);
        key("s");
        await sleep(1000);
      },
    },
  ];
  // Yardsticks: the same browser with a page that only holds a canvas, with
  // one that only runs a 50-ms timer, as the pump's tick did, and with one
  // whose canvas changes a few digits' worth once a second, as the status
  // line's clock does: the least a page with a ticking clock can cost.
  const yardsticks = [
    ["bare page with a canvas", "data:text/html,<canvas width=320 height=240></canvas>"],
    ["page with only a 50-ms timer", "data:text/html,<script>setInterval(() => {}, 50)</script>"],
    ["page whose canvas changes once a second", "data:text/html,<canvas width=320 height=240></canvas><script>" +
      "const g = document.querySelector('canvas').getContext('2d'); let n = 0;" +
      "setInterval(() => { g.fillStyle = n++ % 2 ? '%23000' : '%23fff'; g.fillRect(200, 2, 24, 9); }, 1000)</script>"],
  ];
  const figures = {};
  const note = (name, value) => (figures[name] ??= []).push(value);
  const timer = yardsticks[1][0];
  const ratios = [["timer page", yardsticks[1][0]], ["bare page", yardsticks[0][0]], ["one-second canvas page", yardsticks[2][0]]];
  for (let round = 1; round <= Options.rounds; ++round) {
    for (const [name, url] of yardsticks) {
      const b = await Browser.launch();
      const page = await b.open(url);
      await sleep(2000);
      const b0 = treeThreads(b.child.pid), t0 = Date.now();
      await sleep(Seconds * 1000);
      const minutes = (Date.now() - t0) / 60000;
      note(name, cpuBetween(b0, treeThreads(b.child.pid)) / minutes);
      console.log(`round ${round}: ${name}: browser ${figures[name].at(-1).toFixed(3)} s/min`);
      await page.close();
      await b.close();
    }
    for (const phase of phases) {
      await startDesktop();
      const b = await Browser.launch();
      const page = await b.open(`${base}?keys=${encodeURIComponent(phase.keys)}&clock=${Clock}`);
      await page.waitFor("window.zolmar && zolmar.scriptDoneMs >= 0", 20000);
      await phase.desktop();
      await sleep(1000);
      // ZOLMAR_FIGURES_SHOTS=DIR: the desktop's screen of each phase, to check.
      if (process.env.ZOLMAR_FIGURES_SHOTS)
        execFileSync("import", ["-window", "root", join(process.env.ZOLMAR_FIGURES_SHOTS, `desktop-${phases.indexOf(phase)}.png`)], { env });
      const b0 = treeThreads(b.child.pid), d0 = treeThreads(demo.pid), x0 = treeThreads(xvfb.pid), t0 = Date.now();
      await sleep(Seconds * 1000);
      const minutes = (Date.now() - t0) / 60000;
      const browserCpu = cpuBetween(b0, treeThreads(b.child.pid)) / minutes;
      const demoCpu = cpuBetween(d0, treeThreads(demo.pid)) / minutes;
      const xCpu = cpuBetween(x0, treeThreads(xvfb.pid)) / minutes;
      note(phase.name, browserCpu);
      note(`${phase.name}, zolmar-demo`, demoCpu);
      note(`${phase.name}, its Xvfb`, xCpu);
      const shown = [];
      for (const [short, yardstick] of ratios) {
        const ratio = browserCpu / figures[yardstick].at(-1);
        note(`${phase.name}, ratio to the ${short}`, ratio);
        shown.push(`${ratio.toFixed(2)} x the ${short}`);
      }
      console.log(`round ${round}: ${phase.name}: browser ${browserCpu.toFixed(3)} s/min (${shown.join(", ")}), ` +
        `zolmar-demo ${demoCpu.toFixed(3)} s/min, its Xvfb ${xCpu.toFixed(3)} s/min (over ${Seconds} s)`);
      await page.close();
      await b.close();
      demo.kill();
      await sleep(500);
    }
  }
  for (const [name, values] of Object.entries(figures))
    console.log(`median: ${name}: ${median(values).toFixed(name.includes("ratio") ? 2 : 3)}${name.includes("ratio") ? " x" : " s/min"}` +
      (name.includes("ratio") ? ` (rounds: ${values.map((v) => v.toFixed(2)).join(", ")})` : ""));
  rmSync(home, { recursive: true, force: true });
  xvfb.kill();
  server.close();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
