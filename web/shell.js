// The page's side of the game: the module's settings, the canvas size, saved data in IndexedDB, the
// offline worker, and window.furrun for tests (the game's output, its event log and its state).
'use strict';
(() => {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  // Page parameters the game takes, as its command-line options (nothing else reaches the command line).
  const args = ['--data-dir', '/data', '--log-file', '/tmp/furrun.log', '--events', '/tmp/events.jsonl'];
  if (params.has('autoplay')) args.push(params.get('autoplay') ? '--autoplay=' + params.get('autoplay') : '--autoplay');
  for (const name of ['autoplay-levels', 'seed', 'scene', 'frames']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  for (const name of ['print-profile', 'print-state-hash']) {
    if (params.has(name)) args.push('--' + name);
  }
  for (const value of params.getAll('remote')) args.push('--remote', value);
  // services={...}: the stand-in services' configuration, as the desktop's --services file.
  if (params.has('services')) args.push('--services', '/tmp/services.json');
  // shot=N: fixed 1/60 s frames, and frame N written to /tmp/shot.png (as the desktop's --screenshot).
  if (params.has('shot')) args.push('--screenshot', '/tmp/shot.png', '--at-frame', params.get('shot'));

  // The canvas's pixels: its size on the screen times the pixel ratio, times `scale` when asked (a
  // slow device may draw fewer pixels and let the browser stretch them).
  const scale = Math.min(1, Math.max(0.25, parseFloat(params.get('scale') || '1') || 1));
  function fitCanvas() {
    const ratio = (window.devicePixelRatio || 1) * scale;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }

  const furrun = window.furrun = {
    out: [], err: [], started: false, firstFrameMs: null,
    events() {
      const text = FS.analyzePath('/tmp/events.jsonl').exists ? FS.readFile('/tmp/events.jsonl', {encoding: 'utf8'}) : '';
      return text.split('\n').filter((l) => l).map((l) => JSON.parse(l));
    },
    log() { return FS.readFile('/tmp/furrun.log', {encoding: 'utf8'}); },
    state() { return JSON.parse(UTF8ToString(Module._furrun_state())); },
    screenshot() {
      return FS.analyzePath('/tmp/shot.png').exists ? FS.readFile('/tmp/shot.png') : null;
    },
    storage() { return Module.furrunStorage || {running: false, again: false, flushes: 0}; },
  };

  window.Module = {
    canvas,
    // The build's version on the module's own files (see sw.js).
    locateFile: (file, prefix) => prefix + file + '?v=@CACHE_VERSION@',
    arguments: args,
    print(line) {
      furrun.out.push(line);
      console.log(line);
    },
    printErr(line) {
      furrun.err.push(line);
      if (line.startsWith('[error]')) console.error(line); else console.log(line);
    },
    setStatus(text) { status.textContent = text; },
    preRun: [() => {
      fitCanvas();
      if (params.has('services')) FS.writeFile('/tmp/services.json', params.get('services'));
      // Saved data lives in IndexedDB; the game's files are read from it before main starts.
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('furrun-storage');
      FS.syncfs(true, (err) => {
        if (err) console.warn('furrun: cannot read saved data from browser storage: ' + err);
        removeRunDependency('furrun-storage');
      });
    }],
    postRun: [() => {
      furrun.started = true;
      status.remove();
      registerWorker();
    }],
  };

  function watchFrames() {
    fitCanvas();
    if (furrun.started && furrun.firstFrameMs === null) furrun.firstFrameMs = performance.now();
    requestAnimationFrame(watchFrames);
  }
  requestAnimationFrame(watchFrames);
  window.addEventListener('resize', fitCanvas);

  // The offline copy, once the game's files have arrived (the worker takes them from the HTTP cache).
  function registerWorker() {
    if (!('serviceWorker' in navigator) || params.has('no-worker')) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('furrun: no offline copy: ' + e));
  }
})();
