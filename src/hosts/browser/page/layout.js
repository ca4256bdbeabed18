// The page around the picture: the help that folds away, the bar of controls, fullscreen, the
// language switch, the cue that says when keys would not reach the game, and no gesture that
// scrolls or zooms the page.
'use strict';
(function (page) {
  const $ = page.$, canvas = page.picture.canvas, stage = $('stage');

  // Keys reach the game only while the picture has the focus: say so whenever it has not.
  function updateCue() {
    const away = page.playing && document.activeElement !== canvas && !document.body.classList.contains('touch')
      && $('notice').hidden;
    $('cue').hidden = !away;
  }
  canvas.addEventListener('focus', updateCue);
  canvas.addEventListener('blur', updateCue);
  document.addEventListener('focusin', updateCue);

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  function setHelp(open) {
    document.body.classList.toggle('help-open', open);
    $('help-toggle').setAttribute('aria-expanded', String(open));
    page.picture.repaint();
  }
  $('help-toggle').addEventListener('click', () => setHelp(!document.body.classList.contains('help-open')));
  $('fullscreen').addEventListener('click', toggleFullscreen);
  $('shot').addEventListener('click', () => { page.send('screenshot'); canvas.focus(); });
  // The page's own boxes over the game: the panel behind ⋯ (a popover: ⋯, its Close button and
  // a tap outside it close it), then the offers of a new version and of the last session. ESC,
  // from the keyboard or the touch ESC, closes the topmost one, as "not now" (the offers stay
  // for the next start), and the game does not get that ESC. The notice that the game stopped is
  // not the page's to close: there ESC is the game's, which starts again at any key, as it says.
  const panel = $('panel');
  // Closed, however it was, the panel hands the keys back to the game.
  panel.addEventListener('toggle', (e) => {
    const focus = document.activeElement;
    if (e.newState === 'closed' && (!focus || focus === document.body || focus === $('more') || panel.contains(focus))) canvas.focus();
  });
  function closeOverlay() {
    if (panel.matches(':popover-open')) panel.hidePopover();
    else if (!$('update').hidden) $('update-later').click();
    else if (!$('resume').hidden) page.session.notNow();
    else return false;
    return true;
  }

  // The game's texts in Spanish, its own, or in English: ?lang=en for one visit, else the
  // player's last choice on the switch. The switch starts the game again in the other language.
  const kLanguages = ['es', 'en'];
  const askedLanguage = page.query.get('lang');
  const language = kLanguages.includes(askedLanguage) ? askedLanguage
    : (page.store.get('lang') === 'en' ? 'en' : 'es');
  const languageButton = $('language');
  languageButton.textContent = language === 'en' ? 'Español' : 'English';
  languageButton.setAttribute('lang', language === 'en' ? 'es' : 'en');
  languageButton.addEventListener('click', () => {
    page.store.remember('lang', language === 'en' ? 'es' : 'en');
    const url = new URL(location.href);
    url.searchParams.delete('lang');
    location.assign(url.href);
  });

  // Swipes and pinches never scroll, zoom or navigate the page (Safari needs these prevented).
  for (const type of ['gesturestart', 'gesturechange']) document.addEventListener(type, (e) => e.preventDefault());
  stage.addEventListener('touchmove', (e) => { if (!$('bar').contains(e.target)) e.preventDefault(); }, { passive: false });

  page.layout = {
    updateCue, toggleFullscreen, closeOverlay, language,
    languageAsked: askedLanguage !== null && !kLanguages.includes(askedLanguage),
  };
}(window.marvPage));
