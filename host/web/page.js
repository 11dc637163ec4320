// The page around the firmware: the front panel with its key buttons, the
// LCD canvas, the PC keys, movies, the screenshot and the input queue that
// the pump (web.cpp) takes its events from. Key positions, pictures and PC
// keys come from the host's key table through ZolmarPage.addKey.
"use strict";

const ZolmarPage = (() => {
  let Input = {};          // the input kinds of web.cpp, from the host at start
  let MoviePlaying = -1;   // the movie state while a movie plays, likewise
  // The panel picture and where the LCD sits in it, as on the desktop.
  const PanelWidth = 340, PanelHeight = 500, LcdX = 10, LcdY = 40;
  let lcdWidth = 320, lcdHeight = 240;   // from the host at start

  const params = new URLSearchParams(location.search);
  const view = params.get("view") || "";
  const queue = [];
  let wakeUp = null, wakeTimer = 0, startReal = 0;
  let started = false;
  let pendingMovie = null;
  let movieName = "";

  const panel = document.getElementById("panel");
  const canvas = document.getElementById("lcd");
  const context = canvas.getContext("2d");
  const message = document.getElementById("message");
  const keys = [];           // index -> {element, picture, released, pressed, held, pcDown, played}
  const lamp = {};           // the ON lamp's picture and place
  const pcKeys = new Map();  // KeyboardEvent.key (letters in lower case) -> key index

  // What tests and embedding pages can read.
  const state = {
    ready: false, errors: [], snaps: [], log: [], paints: 0, firstPaintMs: -1, firstLitMs: -1,
    lit: false, offCount: 0, lampOn: false, scriptDoneMs: -1, movieState: 0,
    virtualNow: () => performance.now() - startReal,
    // A snapshot at a moment of the timeline, or of the canvas now.
    snapAt: (ms) => post(Input.SnapAt, Math.max(0, Math.floor(ms))),
    snapNow: () => snap(0, state.virtualNow()),
    // A snapshot's RGB bytes, base64.
    snapRgb: (i) => {
      const rgba = state.snaps[i].rgba, rgb = new Uint8Array(lcdWidth * lcdHeight * 3);
      for (let p = 0, q = 0; p < rgba.length; p += 4, q += 3) {
        rgb[q] = rgba[p]; rgb[q + 1] = rgba[p + 1]; rgb[q + 2] = rgba[p + 2];
      }
      let s = "";
      for (let j = 0; j < rgb.length; j += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(j, j + 0x8000));
      return btoa(s);
    },
  };
  window.zolmar = state;

  function post(kind, a = 0) {
    queue.push([kind, a | 0]);
    if (wakeUp) {
      const w = wakeUp;
      wakeUp = null;
      clearTimeout(wakeTimer);
      w();
    }
  }

  function showMessage(text, isError) {
    message.textContent = text;
    message.title = text;   // the whole line where the window cuts it short
    message.className = isError ? "error" : "";
  }

  function picture(name) {
    return (window.ZolmarPictures && ZolmarPictures[name]) || "";
  }

  // ---- layout: a whole number of device pixels per panel pixel ----

  function place(element, x, y, w, h, unit) {
    element.style.left = x * unit + "px";
    element.style.top = y * unit + "px";
    element.style.width = w * unit + "px";
    element.style.height = h * unit + "px";
  }

  function layout() {
    if (view === "lcd") {
      // 1x at the top left, for embedding and tests.
      place(canvas, 0, 0, lcdWidth, lcdHeight, 1);
      return;
    }
    // Laid out in device pixels and scaled down by a transform: a CSS
    // length is rounded to 1/64 px, so n / dpr px would not land on device
    // pixels and the LCD's edge columns would be blended.
    const dpr = window.devicePixelRatio || 1;
    const bar = document.getElementById("bar").offsetHeight;
    const fit = Math.floor(Math.min(innerWidth / PanelWidth, (innerHeight - bar) / PanelHeight));
    const scale = Math.max(1, Math.min(3, fit));
    const n = Math.max(1, Math.round(scale * dpr));   // device pixels per panel pixel
    const left = Math.max(0, Math.floor((innerWidth * dpr - PanelWidth * n) / 2));
    const top = Math.ceil(bar * dpr);
    panel.style.left = "0";
    panel.style.top = "0";
    panel.style.transformOrigin = "0 0";
    panel.style.transform = `translate(${left / dpr}px, ${top / dpr}px) scale(${1 / dpr})`;
    panel.style.width = PanelWidth * n + "px";
    panel.style.height = PanelHeight * n + "px";
    place(document.getElementById("bkgnd"), 0, 0, PanelWidth, PanelHeight, n);
    place(canvas, LcdX, LcdY, lcdWidth, lcdHeight, n);
    for (const k of keys) if (k) place(k.element, k.x, k.y, k.w, k.h, n);
    if (lamp.element) place(lamp.element, lamp.x, lamp.y, lamp.size, lamp.size, n);
  }

  // ---- key buttons: the press shows at once, the timing is the pump's ----

  // Pressed while a pointer holds it, its PC key is down or the movie has
  // just played its code.
  function showKey(k) {
    k.picture.src = (k.held || k.pcDown || k.played) && k.pressed ? k.pressed : k.released;
  }

  function press(index) {
    const k = keys[index];
    if (!k || k.held) return;
    k.held = true;
    showKey(k);
    post(Input.ButtonDown, index);
  }

  function release(index) {
    const k = keys[index];
    if (!k || !k.held) return;
    k.held = false;
    showKey(k);
    post(Input.ButtonUp, index);
  }

  function releaseAll() {
    for (const k of keys) {
      if (!k) continue;
      release(k.index);
      k.pcDown = false;
      showKey(k);
    }
    post(Input.ReleaseAll);
  }

  function addKey(index, x, y, w, h, releasedId, pressedId, face, pcNames, tip) {
    const element = document.createElement("button");
    element.className = "key";
    element.type = "button";
    element.tabIndex = -1;
    element.setAttribute("aria-label", face);
    element.title = tip;
    element.dataset.key = String(index);
    const img = document.createElement("img");
    img.alt = "";
    img.draggable = false;
    element.appendChild(img);
    const k = {
      index, x, y, w, h, element, picture: img, held: false, pcDown: false, played: false,
      released: picture("key_" + releasedId + ".png"), pressed: picture("key_" + pressedId + ".png"),
    };
    img.src = k.released;
    keys[index] = k;
    for (const name of pcNames.split(" ")) if (name) pcKeys.set(name, index);
    element.addEventListener("pointerdown", (e) => {
      if (e.pointerType === "mouse" && e.button !== 0) return;
      e.preventDefault();   // no focus, no text selection, no emulated mouse events
      element.setPointerCapture(e.pointerId);
      press(index);
    });
    for (const type of ["pointerup", "pointercancel", "lostpointercapture"])
      element.addEventListener(type, (e) => {
        if (type === "pointerup" && e.pointerType === "mouse" && e.button !== 0) return;
        release(index);
      });
    element.addEventListener("contextmenu", (e) => e.preventDefault());
    panel.appendChild(element);
  }

  // ---- PC keys: the named key first, then the character ----

  function keyIndexFor(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return undefined;   // the browser's own shortcuts
    if (e.target instanceof HTMLInputElement) return undefined;
    const name = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    return pcKeys.has(name) ? pcKeys.get(name) : pcKeys.get(e.key);
  }

  // Each key-down, the browser's repeats too, is one count, as on the
  // desktop; the key shows pressed until its key-up.
  function onKeyDown(e) {
    const index = keyIndexFor(e);
    if (index === undefined) return;
    e.preventDefault();
    if (state.movieState === MoviePlaying) return;
    keys[index].pcDown = true;
    showKey(keys[index]);
    post(Input.PcKey, index);
  }

  function onKeyUp(e) {
    const index = keyIndexFor(e);
    if (index === undefined || !keys[index].pcDown) return;
    keys[index].pcDown = false;
    showKey(keys[index]);
  }

  function addLamp(x, y, size) {
    const img = document.createElement("img");
    img.alt = "";
    img.draggable = false;
    img.src = picture("lamp_on.png");
    img.style.display = "none";
    Object.assign(lamp, { x, y, size, element: img });
    panel.insertBefore(img, canvas);
  }

  // ---- movies ----

  function loadMovie(bytes, name) {
    if (!started) {
      pendingMovie = [bytes, name];
      return;
    }
    Module.FS.writeFile("/ZOLMARmv.dat", new Uint8Array(bytes));
    movieName = name;
    post(Input.MovieLoaded);
  }

  function loadMovieFile(file) {
    if (!file) return;
    file.arrayBuffer().then((b) => loadMovie(b, file.name), () => error("movie: cannot read " + file.name));
  }

  function setUpMovies() {
    const chooser = document.getElementById("movie-file");
    document.getElementById("open-movie").addEventListener("click", () => chooser.click());
    chooser.addEventListener("change", () => {
      loadMovieFile(chooser.files[0]);
      chooser.value = "";
    });
    document.getElementById("stop-movie").addEventListener("click", () => post(Input.MovieStop));
    document.addEventListener("dragover", (e) => {
      e.preventDefault();
      document.body.classList.add("dropping");
    });
    document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
    document.addEventListener("drop", (e) => {
      e.preventDefault();
      document.body.classList.remove("dropping");
      if (e.dataTransfer && e.dataTransfer.files.length) loadMovieFile(e.dataTransfer.files[0]);
    });
    const url = params.get("movie");
    if (url) {
      // A page opened from disk may fetch data: URLs only; a served page
      // fetches what its origin allows.
      fetch(url)
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(String(r.status)))))
        .then((b) => loadMovie(b, url.startsWith("data:") ? "from the link" : url), () => error("movie: cannot load " + url));
    }
  }

  // ---- screenshot ----

  function twoDigits(n) {
    return String(n).padStart(2, "0");
  }

  function downloadScreenshot() {
    canvas.toBlob((blob) => {
      if (!blob) return;
      const d = new Date();
      const a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = "zolmar-" + d.getFullYear() + twoDigits(d.getMonth() + 1) + twoDigits(d.getDate()) + "-" +
        twoDigits(d.getHours()) + twoDigits(d.getMinutes()) + twoDigits(d.getSeconds()) + ".png";
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }, "image/png");
  }

  // The canvas as shown; number 0 for a snapshot the page asked for.
  function snap(number, ms) {
    state.snaps.push({ number, ms, rgba: context.getImageData(0, 0, lcdWidth, lcdHeight).data });
  }

  function error(text) {
    state.errors.push(text);
    showMessage(text, true);
  }

  // ---- what web.cpp calls ----

  return {
    parameter: (name) => params.get(name) || "",

    wait(ms) {
      return new Promise((resolve) => {
        if (queue.length && ms > 0) {
          resolve();
          return;
        }
        wakeUp = resolve;
        wakeTimer = setTimeout(() => {
          wakeUp = null;
          resolve();
        }, ms);
      });
    },

    takeInput: () => queue.shift(),

    paint(rect, x, y, on) {
      on = !!on;
      context.putImageData(rect, x, y);
      ++state.paints;
      const now = performance.now();
      if (state.firstPaintMs < 0) state.firstPaintMs = now;
      if (on && state.firstLitMs < 0) state.firstLitMs = now;
      if (state.lit && !on) ++state.offCount;
      state.lit = on;
    },

    snap,

    keyLogged: (ms, key, count) => state.log.push({ ms, key, count }),

    keyPlayed(index, pressed) {
      const k = keys[index];
      if (!k) return;
      k.played = !!pressed;
      showKey(k);
    },

    lamp(on) {
      state.lampOn = !!on;   // a C++ bool arrives as 0 or 1
      if (lamp.element) lamp.element.style.display = on ? "" : "none";
    },

    movieState(s) {
      state.movieState = s;
      document.getElementById("stop-movie").disabled = s !== MoviePlaying;
      if (message.className === "error") return;
      showMessage(s === MoviePlaying ? "Playing movie: " + movieName : "", false);
    },

    scriptDone(ms) {
      state.scriptDoneMs = ms;
    },

    addKey,
    addLamp,
    error,

    ready(start, width, height, kinds, playing) {
      startReal = start;
      Input = kinds;
      MoviePlaying = playing;
      lcdWidth = canvas.width = width;
      lcdHeight = canvas.height = height;
      started = true;
      if (view === "lcd") document.body.classList.add("view-lcd");
      else if (view) error("view: '" + view + "' is not lcd");
      document.getElementById("bkgnd").src = picture("bkgnd.png");
      layout();
      addEventListener("resize", layout);
      matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)").addEventListener("change", layout);
      addEventListener("keydown", onKeyDown);
      addEventListener("keyup", onKeyUp);
      addEventListener("blur", releaseAll);
      document.addEventListener("visibilitychange", () => {
        if (document.hidden) releaseAll();
      });
      document.getElementById("screenshot").addEventListener("click", downloadScreenshot);
      setUpMovies();
      if (pendingMovie) loadMovie(pendingMovie[0], pendingMovie[1]);
      state.ready = true;
    },
  };
})();

var Module = { print: (t) => console.log(t), printErr: (t) => console.warn(t) };
