// The picture: the program's 640x350 pixels on the canvas, at the size the page gives it, and the
// screenshot of it.
'use strict';
(function (page) {
  const kWidth = 640, kHeight = 350;
  const canvas = page.$('screen'), pictureArea = page.$('picture');
  const screenContext = canvas.getContext('2d', { alpha: false });
  const source = document.createElement('canvas');  // the 640x350 picture
  source.width = kWidth; source.height = kHeight;
  const sourceContext = source.getContext('2d');
  const sourceImage = sourceContext.createImageData(kWidth, kHeight);
  let firstPresent = 0, presents = 0;

  // The canvas holds the picture enlarged by whole pixels, without smoothing, to at least its size
  // on the page; the browser takes it down the last fraction, smoothly, on the GPU where there is
  // one. Each edge then blends over one pixel at most, and more pixels keep their exact colours
  // than when the fraction is enlarged (77% of the menu's against 60% at 1280x800). The canvas is
  // updated at most once a display refresh, only in the rows that changed.
  const shownSize = { w: 0, h: 0, fx: 0, fy: 0 };
  let wanted = { w: 0, h: 0, fx: 1, fy: 1 };
  let dirtyFirst = kHeight, dirtyLast = 0, frameRequested = false;

  function requestDraw() {
    if (frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(drawPicture);
  }

  function placeCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const { w, h } = wanted;
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
  }

  function drawPicture() {
    frameRequested = false;
    const { w, h, fx, fy } = wanted;
    if (w <= 0 || h <= 0) return;
    if (dirtyLast > dirtyFirst) {
      sourceContext.putImageData(sourceImage, 0, 0, 0, dirtyFirst, kWidth, dirtyLast - dirtyFirst);
    }
    let first = dirtyFirst, last = dirtyLast;
    if (shownSize.fx !== fx || shownSize.fy !== fy) {
      canvas.width = kWidth * fx; canvas.height = kHeight * fy;
      first = 0; last = kHeight;
    }
    if (shownSize.w !== w || shownSize.h !== h) placeCanvas();
    Object.assign(shownSize, wanted);
    dirtyFirst = kHeight; dirtyLast = 0;
    if (last <= first) return;
    screenContext.imageSmoothingEnabled = false;
    screenContext.drawImage(source, 0, first, kWidth, last - first, 0, first * fy, kWidth * fx, (last - first) * fy);
  }

  const wholeAtLeast = (size, from) => Math.min(8, Math.max(1, Math.ceil(size / from - 1e-6)));

  // `rgba` holds the picture, new in rows [first, last); null: the same picture, at a new size.
  // The page is `w` x `h` device pixels; the canvas picks its own whole-pixel factors for them.
  function present(rgba, first, last, w, h) {
    if (rgba) {
      const row = kWidth * 4;
      sourceImage.data.set(rgba.subarray(first * row, last * row), first * row);
      dirtyFirst = Math.min(dirtyFirst, first);
      dirtyLast = Math.max(dirtyLast, last);
      if (!firstPresent) firstPresent = performance.now();
      ++presents;
    }
    wanted = { w, h, fx: wholeAtLeast(w, kWidth), fy: wholeAtLeast(h, kHeight) };
    requestDraw();
  }

  // The picture's box in device pixels, read again only after something that may change it (the
  // events that ask for a repaint): a read at every present would make the browser lay out.
  let areaSize = null;
  function outputSize() {
    if (!areaSize) {
      const ratio = window.devicePixelRatio || 1;
      areaSize = [Math.round(pictureArea.clientWidth * ratio), Math.round(pictureArea.clientHeight * ratio)];
    }
    return areaSize;
  }

  const repaint = () => { areaSize = null; page.send('repaint'); };
  window.addEventListener('resize', repaint);
  document.addEventListener('fullscreenchange', repaint);
  document.addEventListener('visibilitychange', repaint);
  new ResizeObserver(repaint).observe(pictureArea);
  // The page moved to a screen of another pixel ratio: the same box in CSS pixels, more or fewer
  // device pixels, and not always a resize.
  (function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
      .addEventListener('change', () => { repaint(); watchRatio(); }, { once: true });
  }());

  function nextShotName() {
    const n = (parseInt(page.store.get('shot') || '0', 10) || 0) + 1;
    page.store.remember('shot', String(n));
    return 'marvolantica-' + String(n).padStart(3, '0') + '.png';
  }

  // The picture at 4:3 (1280x960), scaled as on screen: whole pixels, then the fraction smoothed.
  // Its name, for the session's script.
  function takeScreenshot() {
    sourceContext.putImageData(sourceImage, 0, 0);
    const whole = document.createElement('canvas');
    whole.width = kWidth * 2; whole.height = kHeight * 2;
    const wholeContext = whole.getContext('2d');
    wholeContext.imageSmoothingEnabled = false;
    wholeContext.drawImage(source, 0, 0, whole.width, whole.height);
    const out = document.createElement('canvas');
    out.width = 1280; out.height = 960;
    const outContext = out.getContext('2d');
    outContext.imageSmoothingEnabled = true;
    outContext.imageSmoothingQuality = 'low';
    outContext.drawImage(whole, 0, 0, 1280, 960);
    const name = nextShotName();
    out.toBlob((blob) => { if (blob) page.download(name, blob); }, 'image/png');
    page.say('Captura ' + name + ' · Screenshot saved');
    return name;
  }

  page.picture = {
    canvas, present, outputSize, repaint, takeScreenshot,
    firstPresent: () => firstPresent,
    presents: () => presents,
    base64: () => page.base64Of(sourceImage.data),
  };
}(window.marvPage));
