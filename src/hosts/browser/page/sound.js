// The game's square wave through WebAudio. Browsers allow sound only after a gesture: the first
// key or touch makes the context. It is suspended whenever no tone is due, so that the audio
// thread sleeps in the game's silence.
'use strict';
(function (page) {
  let audio = null, audioEnd = 0, audioIdle = 0;

  function start() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { audio = new Context(); } catch (e) { audio = null; return; }
    suspendSoon();
  }

  function suspendSoon() {
    clearTimeout(audioIdle);
    const left = audio ? Math.max(0, audioEnd - audio.currentTime) : 0;
    audioIdle = setTimeout(() => {
      if (audio && audio.state === 'running' && audio.currentTime >= audioEnd) audio.suspend().catch(() => {});
      else if (audio && audio.state === 'running') suspendSoon();
    }, left * 1000 + 500);
  }

  function queueSamples(samples) {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const buffer = audio.createBuffer(1, samples.length, audio.sampleRate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
    const node = audio.createBufferSource();
    node.buffer = buffer;
    node.connect(audio.destination);
    // Tones follow one another without gaps; after a silence the next starts a little ahead.
    const begin = Math.max(audioEnd, audio.currentTime + 0.03);
    node.start(begin);
    audioEnd = begin + buffer.duration;
    suspendSoon();
  }

  page.sound = {
    start, queueSamples,
    rate: () => (audio && audio.state !== 'closed' ? audio.sampleRate : 0),
    state: () => (audio ? audio.state : 'none'),
  };
}(window.marvPage));
