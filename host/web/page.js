// The page around the firmware: the front panel with its key buttons, the
// LCD canvas and its text alternative, the PC keys, the toolbar (movies,
// recordings and their links, memory images, the screenshot), the memory
// kept in the browser's storage, and the input queue that the pump (web.cpp)
// takes its events from. Key positions, pictures and PC keys come from the
// host's key table through ZolmarPage.addKey.
"use strict";

// The page's own texts, in the languages of the instrument's screens; the
// page follows the language the instrument shows.
const ZolmarTexts = {
  en: {
    title: "ZOLMAR Demo",
    movieMenu: "Movie",
    playMovie: "Play movie…",
    playMovieTip: "Play a movie file in an endless loop (or drop one on the page)",
    stopMovie: "Stop movie",
    record: "Record",
    stopRecording: "Stop recording",
    recordingMark: "● REC",
    downloadMovie: "Download movie",
    copyLink: "Copy link",
    copyLinkTip: "A link that replays the recording",
    memoryMenu: "Memory",
    openMemory: "Open memory image…",
    saveMemory: "Save memory image",
    demoMemory: "Load demonstration memory",
    clearMemory: "Clear memory",
    memoryKept: "The instrument's memory is kept in this browser.",
    memoryNotKept: "A link that plays a demonstration runs on a memory of its own, which is not kept.",
    screenshot: "Screenshot",
    screenshotTip: "Download the LCD as a PNG picture",
    panel: "Front panel",
    lcd: "LCD",
    lcdText: "Screen text",
    statusLine: "Status line",
    off: "The instrument is off.",
    pcKey: "PC key",
    playing: "Playing movie: {name}",
    fromLink: "from the link",
    cannotRead: "Cannot read {name}.",
    stopRecordingFirst: "Stop the recording first.",
    recording: "Recording. A recording starts with the instrument switched off.",
    recorded: "Recorded: {count} key events.",
    nothingRecorded: "Nothing was recorded.",
    discardRecording: "Discard the recording that was not downloaded?",
    linkCopied: "Link copied. It replays the recording on a memory of its own:",
    linkShown: "The link could not be copied; copy it from here:",
    linkTooLong: "The link would be {length} characters long, more than browsers accept ({max}); download the movie instead.",
    replaceMemory: "Replace the instrument's memory (settings, stored setups and stored results)?",
    clearQuestion: "All settings, stored setups and stored results will be lost.\n\nContinue?",
    memoryOpened: "Memory loaded from {name}.",
    demoName: "the demonstration memory",
    memoryCleared: "Memory cleared.",
    notImage: "'{name}' is not a memory image.",
    damaged: "'{name}' is damaged.",
    otherVersion: "'{name}' is a memory image of another format version.",
    otherLayout: "'{name}' was made for another memory layout.",
    unchanged: "The memory stays as it is.",
    keptRefused: "The memory kept in this browser could not be read ({why}); it was put aside, and the instrument starts with an empty memory.",
    storageUnavailable: "This browser keeps no storage for the page: the memory lasts for this visit only.",
    line: "{line}",
  },
  ru: {
    title: "ZOLMAR Демо",
    movieMenu: "Фильм",
    playMovie: "Воспроизвести фильм…",
    playMovieTip: "Воспроизводить файл фильма по кругу (или перетащите его на страницу)",
    stopMovie: "Остановить фильм",
    record: "Записать",
    stopRecording: "Остановить запись",
    recordingMark: "● ЗАПИСЬ",
    downloadMovie: "Скачать фильм",
    copyLink: "Копировать ссылку",
    copyLinkTip: "Ссылка, которая воспроизводит запись",
    memoryMenu: "Память",
    openMemory: "Открыть образ памяти…",
    saveMemory: "Сохранить образ памяти",
    demoMemory: "Загрузить демонстрационную память",
    clearMemory: "Очистить память",
    memoryKept: "Память прибора хранится в этом браузере.",
    memoryNotKept: "Ссылка с демонстрацией работает со своей памятью, которая не сохраняется.",
    screenshot: "Снимок экрана",
    screenshotTip: "Скачать изображение ЖК-экрана в формате PNG",
    panel: "Передняя панель",
    lcd: "ЖК-экран",
    lcdText: "Текст экрана",
    statusLine: "Строка состояния",
    off: "Прибор выключен.",
    pcKey: "клавиша ПК",
    playing: "Идёт фильм: {name}",
    fromLink: "из ссылки",
    cannotRead: "Не удаётся прочитать {name}.",
    stopRecordingFirst: "Сначала остановите запись.",
    recording: "Идёт запись. Запись начинается с выключенного прибора.",
    recorded: "Записано событий клавиш: {count}.",
    nothingRecorded: "Ничего не записано.",
    discardRecording: "Удалить запись, которая не была скачана?",
    linkCopied: "Ссылка скопирована. Она воспроизводит запись на своей памяти:",
    linkShown: "Не удалось скопировать ссылку; скопируйте её отсюда:",
    linkTooLong: "Ссылка была бы длиной {length} символов — больше, чем принимают браузеры ({max}); скачайте фильм.",
    replaceMemory: "Заменить память прибора (настройки, сохранённые установки и результаты)?",
    clearQuestion: "Все настройки, сохранённые установки и результаты будут потеряны.\n\nПродолжить?",
    memoryOpened: "Память загружена: {name}.",
    demoName: "демонстрационная память",
    memoryCleared: "Память очищена.",
    notImage: "«{name}» не является образом памяти.",
    damaged: "Образ памяти «{name}» повреждён.",
    otherVersion: "«{name}» — образ памяти другой версии формата.",
    otherLayout: "«{name}» создан для другого устройства памяти.",
    unchanged: "Память не изменилась.",
    keptRefused: "Не удалось прочитать память, хранящуюся в этом браузере ({why}); она отложена, и прибор начинает с пустой памятью.",
    storageUnavailable: "Этот браузер не даёт странице хранилища: память сохраняется только до конца посещения.",
  },
  de: {
    title: "ZOLMAR Demo",
    movieMenu: "Film",
    playMovie: "Film abspielen…",
    playMovieTip: "Eine Filmdatei endlos abspielen (oder auf die Seite ziehen)",
    stopMovie: "Film anhalten",
    record: "Aufnehmen",
    stopRecording: "Aufnahme beenden",
    recordingMark: "● AUFNAHME",
    downloadMovie: "Film herunterladen",
    copyLink: "Link kopieren",
    copyLinkTip: "Ein Link, der die Aufnahme abspielt",
    memoryMenu: "Speicher",
    openMemory: "Speicherabbild öffnen…",
    saveMemory: "Speicherabbild speichern",
    demoMemory: "Demonstrationsspeicher laden",
    clearMemory: "Speicher löschen",
    memoryKept: "Der Speicher des Geräts bleibt in diesem Browser erhalten.",
    memoryNotKept: "Ein Link mit einer Vorführung läuft mit eigenem Speicher, der nicht erhalten bleibt.",
    screenshot: "Bildschirmfoto",
    screenshotTip: "Das LCD als PNG-Bild herunterladen",
    panel: "Frontplatte",
    lcd: "LCD",
    lcdText: "Bildschirmtext",
    statusLine: "Statuszeile",
    off: "Das Gerät ist ausgeschaltet.",
    pcKey: "PC-Taste",
    playing: "Film läuft: {name}",
    fromLink: "aus dem Link",
    cannotRead: "{name} kann nicht gelesen werden.",
    stopRecordingFirst: "Beenden Sie zuerst die Aufnahme.",
    recording: "Aufnahme läuft. Eine Aufnahme beginnt mit ausgeschaltetem Gerät.",
    recorded: "Aufgenommen: {count} Tastenereignisse.",
    nothingRecorded: "Es wurde nichts aufgenommen.",
    discardRecording: "Die nicht heruntergeladene Aufnahme verwerfen?",
    linkCopied: "Link kopiert. Er spielt die Aufnahme mit eigenem Speicher ab:",
    linkShown: "Der Link konnte nicht kopiert werden; kopieren Sie ihn hier:",
    linkTooLong: "Der Link wäre {length} Zeichen lang, mehr als Browser annehmen ({max}); laden Sie stattdessen den Film herunter.",
    replaceMemory: "Den Speicher des Geräts ersetzen (Einstellungen, gespeicherte Setups und Ergebnisse)?",
    clearQuestion: "Alle Einstellungen, gespeicherten Setups und Ergebnisse gehen verloren.\n\nFortfahren?",
    memoryOpened: "Speicher geladen: {name}.",
    demoName: "Demonstrationsspeicher",
    memoryCleared: "Speicher gelöscht.",
    notImage: "„{name}“ ist kein Speicherabbild.",
    damaged: "„{name}“ ist beschädigt.",
    otherVersion: "„{name}“ ist ein Speicherabbild einer anderen Formatversion.",
    otherLayout: "„{name}“ wurde für einen anderen Speicheraufbau erstellt.",
    unchanged: "Der Speicher bleibt, wie er ist.",
    keptRefused: "Der in diesem Browser erhaltene Speicher war nicht lesbar ({why}); er wurde beiseitegelegt, und das Gerät beginnt mit leerem Speicher.",
    storageUnavailable: "Dieser Browser gibt der Seite keinen Speicherplatz: Der Speicher gilt nur für diesen Besuch.",
  },
  fr: {
    title: "ZOLMAR Démo",
    movieMenu: "Film",
    playMovie: "Lire un film…",
    playMovieTip: "Lire un fichier film en boucle (ou le déposer sur la page)",
    stopMovie: "Arrêter le film",
    record: "Enregistrer",
    stopRecording: "Arrêter l'enregistrement",
    recordingMark: "● ENR",
    downloadMovie: "Télécharger le film",
    copyLink: "Copier le lien",
    copyLinkTip: "Un lien qui rejoue l'enregistrement",
    memoryMenu: "Mémoire",
    openMemory: "Ouvrir une image mémoire…",
    saveMemory: "Enregistrer l'image mémoire",
    demoMemory: "Charger la mémoire de démonstration",
    clearMemory: "Effacer la mémoire",
    memoryKept: "La mémoire de l'appareil est conservée dans ce navigateur.",
    memoryNotKept: "Un lien de démonstration fonctionne avec sa propre mémoire, qui n'est pas conservée.",
    screenshot: "Capture d'écran",
    screenshotTip: "Télécharger l'écran LCD en image PNG",
    panel: "Face avant",
    lcd: "Écran LCD",
    lcdText: "Texte de l'écran",
    statusLine: "Ligne d'état",
    off: "L'appareil est éteint.",
    pcKey: "touche PC",
    playing: "Lecture du film : {name}",
    fromLink: "du lien",
    cannotRead: "Impossible de lire {name}.",
    stopRecordingFirst: "Arrêtez d'abord l'enregistrement.",
    recording: "Enregistrement en cours. Un enregistrement commence appareil éteint.",
    recorded: "Enregistré : {count} événements de touche.",
    nothingRecorded: "Rien n'a été enregistré.",
    discardRecording: "Abandonner l'enregistrement non téléchargé ?",
    linkCopied: "Lien copié. Il rejoue l'enregistrement avec sa propre mémoire :",
    linkShown: "Le lien n'a pas pu être copié ; copiez-le ici :",
    linkTooLong: "Le lien ferait {length} caractères, plus que les navigateurs n'acceptent ({max}) ; téléchargez plutôt le film.",
    replaceMemory: "Remplacer la mémoire de l'appareil (réglages, configurations et résultats enregistrés) ?",
    clearQuestion: "Tous les réglages, configurations et résultats enregistrés seront perdus.\n\nContinuer ?",
    memoryOpened: "Mémoire chargée : {name}.",
    demoName: "mémoire de démonstration",
    memoryCleared: "Mémoire effacée.",
    notImage: "« {name} » n'est pas une image mémoire.",
    damaged: "« {name} » est endommagée.",
    otherVersion: "« {name} » est une image mémoire d'une autre version de format.",
    otherLayout: "« {name} » a été faite pour une autre organisation de la mémoire.",
    unchanged: "La mémoire reste inchangée.",
    keptRefused: "La mémoire conservée dans ce navigateur n'a pas pu être lue ({why}) ; elle a été mise de côté et l'appareil démarre avec une mémoire vide.",
    storageUnavailable: "Ce navigateur ne donne pas de stockage à la page : la mémoire ne dure que le temps de cette visite.",
  },
};

const ZolmarPage = (() => {
  let Input = {};          // the input kinds of web.cpp, from the host at start
  let MoviePlaying = -1;   // the movie state while a movie plays, likewise
  const MovieRecording = 1;
  // The panel picture and where the LCD sits in it, as on the desktop.
  const PanelWidth = 340, PanelHeight = 500, LcdX = 10, LcdY = 40;
  let lcdWidth = 320, lcdHeight = 240;   // from the host at start
  // Beside each other in a wide window: the upper part (POWER, lamps, LCD)
  // and the keypad, each closed by the frame's edge rows of the picture.
  const KeypadTop = 287, FrameTop = 10, FrameBottom = 490, PartGap = 8;
  const UpperHeight = KeypadTop + (PanelHeight - FrameBottom);
  const KeypadHeight = FrameTop + (PanelHeight - KeypadTop);
  const KeypadShift = Math.floor((UpperHeight - KeypadHeight) / 2);
  const Arrangements = {
    upright: { width: PanelWidth, height: PanelHeight },
    wide: { width: 2 * PanelWidth + PartGap, height: UpperHeight },
  };
  // At most this many CSS pixels per panel pixel.
  const MaxScale = 3;
  // Longer links are cut or refused along the way (browsers, mail, chat).
  const MaxLinkLength = 65536;
  const KnownParameters = ["keys", "clock", "lang", "movie", "view"];

  const params = new URLSearchParams(location.search);
  const view = params.get("view") || "";
  const queue = [];
  let wakeUp = null, wakeTimer = 0, startReal = 0;
  let started = false;
  let pendingMovie = null;
  let movieName = "";
  let texts = ZolmarTexts.en;
  let language = "en";
  let arrangement = "upright";
  let bkgndPicture = null;
  let recording = null;         // {bytes, script, language, saved}
  let recordLanguage = "en";
  let openedName = "";
  let infoMessage = null;       // [key, values] of the message line shown now
  let linkShown = "";

  const panel = document.getElementById("panel");
  const canvas = document.getElementById("lcd");
  const context = canvas.getContext("2d");
  const bkgnd = document.getElementById("bkgnd");
  const messages = document.getElementById("messages");
  const keys = [];           // index -> {element, picture, released, pressed, held, pcDown, played, face, pcNames}
  const lamp = {};           // the ON lamp's picture and place
  const pcKeys = new Map();  // KeyboardEvent.key (letters in lower case) -> key index

  // What tests and embedding pages can read.
  const state = {
    ready: false, errors: [], snaps: [], log: [], paints: 0, firstPaintMs: -1, firstLitMs: -1,
    lit: false, offCount: 0, lampOn: false, scriptDoneMs: -1, movieState: 0,
    screenText: { status: "", lines: [] }, language: "en", link: "", keptWrites: 0, memoryEvents: [],
    layout: { arrangement: "upright", devicePixels: 1, whole: true },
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
      return base64(rgb);
    },
  };
  window.zolmar = state;

  function base64(bytes) {
    let s = "";
    for (let j = 0; j < bytes.length; j += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(j, j + 0x8000));
    return btoa(s);
  }

  function post(kind, a = 0) {
    queue.push([kind, a | 0]);
    if (wakeUp) {
      const w = wakeUp;
      wakeUp = null;
      clearTimeout(wakeTimer);
      w();
    }
  }

  function picture(name) {
    return (window.ZolmarPictures && ZolmarPictures[name]) || "";
  }

  // ---- texts and messages ----

  function text(key, values = {}) {
    const t = texts[key] ?? ZolmarTexts.en[key] ?? key;
    return t.replace(/\{(\w+)\}/g, (_, name) => String(values[name] ?? ""));
  }

  // The page's texts in the instrument's language.
  function applyLanguage(tag) {
    language = ZolmarTexts[tag] ? tag : "en";
    texts = ZolmarTexts[language];
    state.language = language;
    document.documentElement.lang = language;
    document.title = texts.title.replace(" ", "  ");
    for (const e of document.querySelectorAll("[data-text]")) e.textContent = text(e.dataset.text);
    for (const e of document.querySelectorAll("[data-tip]")) e.title = text(e.dataset.tip);
    for (const e of document.querySelectorAll("[data-label]")) e.setAttribute("aria-label", text(e.dataset.label));
    for (const k of keys) if (k) labelKey(k);
    updateButtons();
    document.getElementById("memory-note").textContent = text(keepMemory() ? "memoryKept" : "memoryNotKept");
    if (infoMessage) showInfo(...infoMessage);
    showScreenText();
  }

  // One line for what the page did last, below it every error once.
  function renderMessages() {
    messages.replaceChildren();
    if (infoMessage) {
      const li = document.createElement("li");
      li.textContent = text(...infoMessage);
      if (infoMessage[2]) li.className = "error";
      if (linkShown) {
        const input = document.createElement("input");
        input.readOnly = true;
        input.value = linkShown;
        input.setAttribute("aria-label", text("copyLink"));
        li.appendChild(input);
      }
      messages.appendChild(li);
    }
    for (const e of state.errors) {
      const li = document.createElement("li");
      li.className = "error";
      li.textContent = e;
      messages.appendChild(li);
    }
    if (started) layout();   // the header's height may have changed
  }

  function showInfo(key, values = {}, isError = false, link = "") {
    infoMessage = [key, values, isError];
    linkShown = link;
    renderMessages();
  }

  function clearInfo() {
    infoMessage = null;
    linkShown = "";
    renderMessages();
  }

  function error(message) {
    if (state.errors.includes(message)) return;   // each once
    state.errors.push(message);
    renderMessages();
  }

  // ---- layout: whole device pixels per panel pixel where they fit ----

  function place(element, x, y, w, h, unit) {
    element.style.left = x * unit + "px";
    element.style.top = y * unit + "px";
    element.style.width = w * unit + "px";
    element.style.height = h * unit + "px";
  }

  // Where a panel position lands in the arrangement.
  function arranged(x, y) {
    if (arrangement === "wide" && y >= KeypadTop) return [x + PanelWidth + PartGap, y - KeypadTop + FrameTop + KeypadShift];
    return [x, y];
  }

  // The largest scale that fits, as whole device pixels per panel pixel
  // unless that would lose more than a third of the size (a phone's narrow
  // window); there the scale that fits, unsmoothed from one device pixel
  // per panel pixel up.
  function scaleFor(a, width, height, dpr) {
    const fit = Math.min(width / a.width, height / a.height, MaxScale);
    const whole = Math.floor(fit * dpr + 1e-9);
    if (whole >= 1 && whole >= (fit * dpr * 2) / 3) return { unit: whole, css: whole / dpr, whole: true };
    return { unit: fit, css: fit, whole: false };
  }

  function drawBackground() {
    const a = Arrangements[arrangement];
    bkgnd.width = a.width;
    bkgnd.height = a.height;
    const g = bkgnd.getContext("2d");
    g.clearRect(0, 0, a.width, a.height);
    if (!bkgndPicture) return;
    if (arrangement === "upright") {
      g.drawImage(bkgndPicture, 0, 0);
      return;
    }
    const part = (sy, h, dx, dy) => g.drawImage(bkgndPicture, 0, sy, PanelWidth, h, dx, dy, PanelWidth, h);
    part(0, KeypadTop, 0, 0);
    part(FrameBottom, PanelHeight - FrameBottom, 0, KeypadTop);
    const x = PanelWidth + PartGap;
    part(0, FrameTop, x, KeypadShift);
    part(KeypadTop, PanelHeight - KeypadTop, x, KeypadShift + FrameTop);
  }

  function layout() {
    if (view === "lcd") {
      // 1x at the top left, for embedding and tests.
      place(canvas, 0, 0, lcdWidth, lcdHeight, 1);
      return;
    }
    const dpr = window.devicePixelRatio || 1;
    const bar = document.getElementById("bar").getBoundingClientRect().bottom + window.scrollY;
    const width = document.documentElement.clientWidth, height = innerHeight - bar;
    const upright = scaleFor(Arrangements.upright, width, height, dpr);
    const wide = scaleFor(Arrangements.wide, width, height, dpr);
    const chosen = wide.css > upright.css * 1.05 ? "wide" : "upright";
    const s = chosen === "wide" ? wide : upright;
    if (chosen !== arrangement) {
      arrangement = chosen;
      drawBackground();
    }
    const a = Arrangements[arrangement];
    // With whole device pixels the panel is laid out in device pixels and
    // scaled down by a transform: a CSS length is rounded to 1/64 px, so
    // n / dpr px would not land on device pixels and the LCD's edge columns
    // would be blended.
    const unit = s.unit, k = s.whole ? dpr : 1;
    const left = Math.max(0, Math.floor((width * k - a.width * unit) / 2));
    const top = Math.ceil(bar * k) + Math.max(0, Math.floor((height * k - a.height * unit) / 2));
    panel.style.transform = `translate(${left / k}px, ${top / k}px) scale(${1 / k})`;
    panel.style.setProperty("--px", String(k));
    panel.classList.toggle("smooth", !s.whole && s.css * dpr < 1);
    panel.style.width = a.width * unit + "px";
    panel.style.height = a.height * unit + "px";
    place(bkgnd, 0, 0, a.width, a.height, unit);
    place(canvas, ...arranged(LcdX, LcdY), lcdWidth, lcdHeight, unit);
    for (const key of keys) if (key) place(key.element, ...arranged(key.x, key.y), key.w, key.h, unit);
    if (lamp.element) place(lamp.element, ...arranged(lamp.x, lamp.y), lamp.size, lamp.size, unit);
    // Room below the bar for the panel, so a window too small for it scrolls.
    document.getElementById("stage").style.height = Math.ceil((top + a.height * unit) / k - bar) + "px";
    state.layout = { arrangement, devicePixels: s.whole ? unit : s.css * dpr, whole: s.whole };
  }

  // ---- key buttons: the press shows at once, the timing is the pump's ----

  // Pressed while a pointer or the keyboard holds it, its PC key is down or
  // the movie has just played its code.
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

  // The legend and the PC keys, as the desktop's tooltip names them.
  function labelKey(k) {
    const label = k.pcNames ? `${k.face} (${text("pcKey")}: ${k.pcNames})` : k.face;
    k.element.setAttribute("aria-label", label);
    k.element.title = label;
  }

  function addKey(index, x, y, w, h, releasedId, pressedId, face, pcNames, pcNamesShown) {
    const element = document.createElement("button");
    element.className = "key";
    element.type = "button";
    element.dataset.key = String(index);
    const img = document.createElement("img");
    img.alt = "";
    img.draggable = false;
    element.appendChild(img);
    const k = {
      index, x, y, w, h, element, picture: img, held: false, pcDown: false, played: false, face, pcNames: pcNamesShown,
      released: picture("key_" + releasedId + ".png"), pressed: picture("key_" + pressedId + ".png"),
    };
    img.src = k.released;
    keys[index] = k;
    labelKey(k);
    for (const name of pcNames.split(" ")) if (name) pcKeys.set(name, index);
    element.addEventListener("pointerdown", (e) => {
      if (e.pointerType === "mouse" && e.button !== 0) return;
      e.preventDefault();   // no focus, no text selection, no emulated mouse events
      element.setPointerCapture(e.pointerId);
      if (state.movieState !== MoviePlaying) press(index);
    });
    for (const type of ["pointerup", "pointercancel", "lostpointercapture"])
      element.addEventListener(type, (e) => {
        if (type === "pointerup" && e.pointerType === "mouse" && e.button !== 0) return;
        release(index);
      });
    element.addEventListener("contextmenu", (e) => e.preventDefault());
    panel.appendChild(element);
  }

  // ---- the keyboard: a focused key button, else the PC keys ----

  function keyIndexFor(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return undefined;   // the browser's own shortcuts
    if (e.target instanceof HTMLInputElement) return undefined;
    // Enter and Space belong to the focused toolbar control.
    if ((e.key === "Enter" || e.key === " ") && e.target instanceof Element && e.target.closest("#bar")) return undefined;
    const name = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    return pcKeys.has(name) ? pcKeys.get(name) : pcKeys.get(e.key);
  }

  function focusedKey(e) {
    const k = e.target instanceof Element ? e.target.closest(".key") : null;
    return k && (e.key === "Enter" || e.key === " ") ? keys[+k.dataset.key] : null;
  }

  // Each key-down, the browser's repeats too, is one count, as on the
  // desktop; the key shows pressed until its key-up. Enter or Space on a
  // focused key button holds that button as a pointer would.
  function onKeyDown(e) {
    const focused = focusedKey(e);
    if (focused) {
      e.preventDefault();
      if (!e.repeat && state.movieState !== MoviePlaying) press(focused.index);
      return;
    }
    const index = keyIndexFor(e);
    if (index === undefined) return;
    e.preventDefault();
    if (state.movieState === MoviePlaying) return;
    keys[index].pcDown = true;
    showKey(keys[index]);
    post(Input.PcKey, index);
  }

  function onKeyUp(e) {
    const focused = focusedKey(e);
    if (focused) {
      e.preventDefault();
      release(focused.index);
      return;
    }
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

  // ---- the LCD's text alternative ----

  let readOut = { status: "", lines: [] }, readIn = null;

  // The status line, apart from the lines: its clock changes every second,
  // and then only its one text node is written, in place.
  function showStatus() {
    const status = document.getElementById("lcd-status");
    if (!status.firstChild) status.appendChild(document.createTextNode(""));
    const shown = state.lit ? readOut.status : "";
    if (status.firstChild.data !== shown) status.firstChild.data = shown;
    state.screenText = { status: shown, lines: state.screenText.lines };
  }

  function showScreenText() {
    const box = document.getElementById("lcd-lines");
    const lines = state.lit ? readOut.lines : [{ text: text("off"), highlighted: false }];
    showStatus();
    // Only the lines that changed are replaced, so a screen reader hears
    // what is new.
    while (box.children.length > lines.length) box.lastChild.remove();
    lines.forEach((l, i) => {
      let p = box.children[i];
      if (!p) box.appendChild((p = document.createElement("p")));
      const shown = p.firstChild && p.firstChild.nodeName === "MARK";
      if (p.textContent === l.text && shown === l.highlighted) return;
      if (l.highlighted) {
        const mark = document.createElement("mark");
        mark.textContent = l.text;
        p.replaceChildren(mark);
      } else {
        p.textContent = l.text;
      }
    });
    state.screenText = { status: state.screenText.status, lines: lines.map((l) => (l.highlighted ? "> " : "") + l.text) };
  }

  // ---- files ----

  function download(bytes, name, type) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([bytes], { type }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function twoDigits(n) {
    return String(n).padStart(2, "0");
  }

  function stamp() {
    const d = new Date();
    return d.getFullYear() + twoDigits(d.getMonth() + 1) + twoDigits(d.getDate()) + "-" +
      twoDigits(d.getHours()) + twoDigits(d.getMinutes()) + twoDigits(d.getSeconds());
  }

  function chooseFile(input, take, limit = () => Infinity) {
    input.addEventListener("change", () => {
      const file = input.files[0];
      input.value = "";
      // A file too large to be one is not read whole; the reader refuses
      // what it is given of it.
      if (file && file.size >= limit()) file.slice(0, limit()).arrayBuffer().then((b) => take(new Uint8Array(b), file.name));
      else if (file) file.arrayBuffer().then((b) => take(new Uint8Array(b), file.name), () => showInfo("cannotRead", { name: file.name }, true));
    });
  }

  function closeMenus() {
    for (const d of document.querySelectorAll("details.menu")) d.open = false;
  }

  // ---- movies and recordings ----

  function loadMovie(bytes, name) {
    if (!started) {
      pendingMovie = [bytes, name];
      return;
    }
    if (state.movieState === MovieRecording) {
      showInfo("stopRecordingFirst", {}, true);
      return;
    }
    Module.FS.writeFile("/ZOLMARmv.dat", new Uint8Array(bytes));
    movieName = name;
    post(Input.MovieLoaded);
  }

  function updateButtons() {
    const s = state.movieState;
    document.getElementById("stop-movie").disabled = s !== MoviePlaying;
    document.getElementById("open-movie").disabled = s === MovieRecording;
    const record = document.getElementById("record");
    record.disabled = s === MoviePlaying;
    record.dataset.text = s === MovieRecording ? "stopRecording" : "record";
    record.textContent = text(record.dataset.text);
    document.getElementById("recording").hidden = s !== MovieRecording;
    const have = !!(recording && recording.bytes.length);
    document.getElementById("download-movie").disabled = !have || s === MovieRecording;
    document.getElementById("copy-link").disabled = !have || s === MovieRecording;
  }

  function toggleRecording() {
    if (state.movieState !== MovieRecording && recording && recording.bytes.length && !recording.saved &&
        !window.confirm(text("discardRecording")))
      return;
    recordLanguage = language;
    post(Input.Record);
  }

  function downloadMovie() {
    if (!recording) return;
    download(recording.bytes, "ZOLMARmv.dat", "application/octet-stream");
    recording.saved = true;
  }

  // The page's own address with the recording as its key script, in the
  // language the instrument showed when the recording started.
  function copyLink() {
    if (!recording) return;
    const base = location.href.replace(/[?#].*$/, "");
    const link = base + "?" + new URLSearchParams({ lang: recording.language, keys: recording.script }).toString();
    state.link = link;
    if (link.length > MaxLinkLength) {
      state.link = "";
      showInfo("linkTooLong", { length: link.length.toLocaleString(language), max: MaxLinkLength.toLocaleString(language) }, true);
      return;
    }
    const shown = () => showInfo("linkShown", {}, false, link);
    if (!navigator.clipboard) {
      shown();
      return;
    }
    navigator.clipboard.writeText(link).then(() => showInfo("linkCopied", {}, false, link), shown);
  }

  function setUpMovies() {
    const chooser = document.getElementById("movie-file");
    document.getElementById("open-movie").addEventListener("click", () => {
      closeMenus();
      chooser.click();
    });
    chooseFile(chooser, (bytes, name) => loadMovie(bytes, name));
    document.getElementById("stop-movie").addEventListener("click", () => {
      closeMenus();
      post(Input.MovieStop);
    });
    document.getElementById("record").addEventListener("click", () => {
      closeMenus();
      toggleRecording();
    });
    document.getElementById("download-movie").addEventListener("click", () => {
      closeMenus();
      downloadMovie();
    });
    document.getElementById("copy-link").addEventListener("click", () => {
      closeMenus();
      copyLink();
    });
    document.addEventListener("dragover", (e) => {
      e.preventDefault();
      document.body.classList.add("dropping");
    });
    document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
    document.addEventListener("drop", (e) => {
      e.preventDefault();
      document.body.classList.remove("dropping");
      const file = e.dataTransfer && e.dataTransfer.files[0];
      if (file) file.arrayBuffer().then((b) => loadMovie(b, file.name), () => showInfo("cannotRead", { name: file.name }, true));
    });
    const url = params.get("movie");
    if (url) {
      // A page opened from disk may fetch data: URLs only; a served page
      // fetches what its origin allows.
      fetch(url)
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(String(r.status)))))
        .then((b) => loadMovie(b, url.startsWith("data:") ? text("fromLink") : url), () => error("movie: cannot load " + url));
    }
  }

  // ---- memory images ----

  const Storage = { name: "zolmar", store: "memory", image: "image", refused: "refused" };
  let database = null, keptBytes = null;
  let memoryFileLimit = Infinity;   // more bytes than any image: not read

  function keepMemory() {
    return !params.get("keys") && !params.get("movie");
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const r = indexedDB.open(Storage.name, 1);
      r.onupgradeneeded = () => r.result.createObjectStore(Storage.store);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  function storeRequest(mode, act) {
    return new Promise((resolve, reject) => {
      const t = database.transaction(Storage.store, mode);
      const r = act(t.objectStore(Storage.store));
      t.oncomplete = () => resolve(r.result);
      t.onerror = t.onabort = () => reject(t.error);
    });
  }

  // Deflates or inflates through the browser's Compression Streams (zlib
  // format); inflating gives up past capacity bytes, so a small file cannot
  // unpack into a huge one.
  async function transform(stream, bytes, capacity) {
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    const parts = [];
    let n = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        n += value.length;
        if (n > capacity) {
          reader.cancel().catch(() => {});
          return null;
        }
        parts.push(value);
      }
    } catch {
      return null;   // not a zlib stream, or junk after it
    }
    const out = new Uint8Array(n);
    let at = 0;
    for (const p of parts) {
      out.set(p, at);
      at += p.length;
    }
    return out;
  }

  function openImage(bytes, name) {
    closeMenus();
    if (!window.confirm(text("replaceMemory"))) return;
    openedName = name;
    Module.FS.writeFile("/opened.img", bytes);
    post(Input.MemoryOpen);
  }

  // The reason of the desktop's reader, in the page's words.
  function refusal(name, why) {
    if (language === "en") return `'${name}' ${why}.`;
    const kind = /^is (empty|not a memory image)/.test(why) ? "notImage" : /format version/.test(why) ? "otherVersion"
      : /another .*layout/.test(why) ? "otherLayout" : "damaged";
    return text(kind, { name });
  }

  function setUpMemory() {
    const chooser = document.getElementById("memory-file");
    document.getElementById("open-memory").addEventListener("click", () => {
      closeMenus();
      chooser.click();
    });
    chooseFile(chooser, openImage, () => memoryFileLimit);
    document.getElementById("save-memory").addEventListener("click", () => {
      closeMenus();
      post(Input.MemorySave);
    });
    document.getElementById("demo-memory").addEventListener("click", () => {
      const b = atob(window.ZolmarDemoMemory || "");
      const bytes = new Uint8Array(b.length);
      for (let i = 0; i < b.length; ++i) bytes[i] = b.charCodeAt(i);
      openImage(bytes, "\u0000demo");
    });
    document.getElementById("clear-memory").addEventListener("click", () => {
      closeMenus();
      if (!window.confirm(text("clearQuestion"))) return;
      post(Input.MemoryClear);
      showInfo("memoryCleared");
      state.memoryEvents.push("cleared");
    });
    // Kept when the page is left, not only after the keys' quiet time.
    document.addEventListener("visibilitychange", () => {
      if (document.hidden) post(Input.MemoryKeepNow);
    });
    addEventListener("pagehide", () => post(Input.MemoryKeepNow));
  }

  function checkParameters() {
    const seen = new Set();
    for (const [name] of params) {
      if (!KnownParameters.includes(name)) error(`${name}: not a parameter of this page (${KnownParameters.join(", ")})`);
      else if (seen.has(name)) error(`${name}: given more than once; the first is used`);
      seen.add(name);
    }
  }

  // The canvas as shown; number 0 for a snapshot the page asked for.
  function snap(number, ms) {
    state.snaps.push({ number, ms, rgba: context.getImageData(0, 0, lcdWidth, lcdHeight).data });
  }

  function downloadScreenshot() {
    canvas.toBlob((blob) => {
      if (blob) blob.arrayBuffer().then((b) => download(new Uint8Array(b), "zolmar-" + stamp() + ".png", "image/png"));
    }, "image/png");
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
      if (state.lit === on) return;
      // The text alternative follows at once: the screen's texts arrive
      // before the paint that lights or darkens the LCD.
      state.lit = on;
      showScreenText();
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
      const was = state.movieState;
      state.movieState = s;
      updateButtons();
      if (s === MoviePlaying) showInfo("playing", { name: movieName });
      else if (s === MovieRecording) showInfo("recording");
      else if (was === MoviePlaying && infoMessage && infoMessage[0] === "playing") clearInfo();
    },

    recorded(bytes, script) {
      recording = { bytes, script, language: recordLanguage, saved: false };
      state.link = "";
      updateButtons();
      if (bytes.length) showInfo("recorded", { count: bytes.length / 5 });
      else showInfo("nothingRecorded");
    },

    scriptDone(ms) {
      state.scriptDoneMs = ms;
    },

    screenTextBegin(status) {
      readIn = { status, lines: [] };
    },
    screenTextLine(t, highlighted) {
      readIn.lines.push({ text: t, highlighted });
    },
    screenTextEnd() {
      readOut = readIn;
      showScreenText();
    },
    screenStatus(status) {
      readOut = { status, lines: readOut.lines };
      showStatus();
    },

    language(tag) {
      if (tag !== language || !state.ready) applyLanguage(tag);
    },

    deflate: (bytes, capacity) => transform(new CompressionStream("deflate"), bytes, capacity),
    inflate: (bytes, capacity) => transform(new DecompressionStream("deflate"), bytes, capacity),

    async keptImageSize() {
      if (!keepMemory()) return 0;
      try {
        database = await openDatabase();
        keptBytes = (await storeRequest("readonly", (s) => s.get(Storage.image))) || null;
      } catch {
        database = null;
        showInfo("storageUnavailable", {}, true);
        return 0;
      }
      return keptBytes ? keptBytes.length : 0;
    },
    keptImage: () => keptBytes,
    keepImage(bytes) {
      if (!database) return;
      storeRequest("readwrite", (s) => s.put(bytes, Storage.image)).then(() => ++state.keptWrites, () => {});
    },
    saveImage(bytes) {
      download(bytes, "zolmar-memory-" + stamp() + ".img", "application/octet-stream");
    },

    memoryOpened() {
      const name = openedName === "\u0000demo" ? text("demoName") : openedName;
      showInfo("memoryOpened", { name });
      state.memoryEvents.push("opened");
    },
    memoryRefused(_, why, kept) {
      if (kept) {
        // Put aside, not lost: the next image kept goes beside it.
        const refused = keptBytes;
        if (database) storeRequest("readwrite", (s) => s.put(refused, Storage.refused)).catch(() => {});
        showInfo("keptRefused", { why }, true);
        state.memoryEvents.push("kept refused: " + why);
        return;
      }
      const name = openedName === "\u0000demo" ? text("demoName") : openedName;
      state.memoryEvents.push("refused: " + why);
      showInfo("line", { line: refusal(name, why) + " " + text("unchanged") }, true);
    },

    addKey,
    addLamp,
    error,

    ready(start, width, height, kinds, playing, imageLimit) {
      startReal = start;
      memoryFileLimit = imageLimit;
      Input = kinds;
      MoviePlaying = playing;
      lcdWidth = canvas.width = width;
      lcdHeight = canvas.height = height;
      started = true;
      if (view === "lcd") document.body.classList.add("view-lcd");
      else if (view) error("view: '" + view + "' is not lcd");
      checkParameters();
      bkgndPicture = new Image();
      bkgndPicture.onload = drawBackground;
      bkgndPicture.src = picture("bkgnd.png");
      drawBackground();
      applyLanguage(language);
      layout();
      addEventListener("resize", layout);
      // The bar's height changes as its texts change language or wrap.
      new ResizeObserver(() => layout()).observe(document.getElementById("bar"));
      matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)").addEventListener("change", layout);
      addEventListener("keydown", onKeyDown);
      addEventListener("keyup", onKeyUp);
      addEventListener("blur", releaseAll);
      document.addEventListener("visibilitychange", () => {
        if (document.hidden) releaseAll();
      });
      // A menu closes when the page is used elsewhere.
      document.addEventListener("pointerdown", (e) => {
        for (const d of document.querySelectorAll("details.menu[open]")) if (!d.contains(e.target)) d.open = false;
      });
      for (const d of document.querySelectorAll("details.menu"))
        d.addEventListener("toggle", () => {
          if (!d.open) return;
          for (const o of document.querySelectorAll("details.menu[open]")) if (o !== d) o.open = false;
          // Kept inside a narrow window: moved left as far as it sticks out.
          const items = d.querySelector(".menu-items");
          items.style.left = "0";
          const over = items.getBoundingClientRect().right - (document.documentElement.clientWidth - 10);
          if (over > 0) items.style.left = -over + "px";
        });
      document.getElementById("screenshot").addEventListener("click", downloadScreenshot);
      setUpMovies();
      setUpMemory();
      if (pendingMovie) loadMovie(pendingMovie[0], pendingMovie[1]);
      state.ready = true;
    },
  };
})();

var Module = { print: (t) => console.log(t), printErr: (t) => console.warn(t) };
