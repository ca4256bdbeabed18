// The player's own data files: picked or dropped on the page, checked at once by the game's own
// reader for every mission type, and the game starts again with them; a missing or faulty one is
// named at once.
'use strict';
(function (page) {
  const $ = page.$;
  // The data files' names, from the program (their one list is the game's).
  const dataFiles = () => Module.UTF8ToString(Module._marv_data_files()).split(' ');

  async function useDataFiles(picked) {
    const kDataFiles = dataFiles();
    // The game's names in any letter case; two files for one name are refused, naming both,
    // rather than one silently taking the other's place. The game then goes on as it was.
    const chosen = new Map(), ignored = [], twice = [];
    for (const file of picked) {
      const name = file.name.toLowerCase();
      if (!kDataFiles.includes(name)) ignored.push(file.name);
      else if (chosen.has(name)) twice.push(chosen.get(name).name + ', ' + file.name);
      else chosen.set(name, file);
    }
    if (twice.length) {
      page.say('Datos propios · Own data: dos ficheros para un nombre · two files for one name: ' + twice.join('; ') +
        ' (ninguno usado · none used)', true);
      return;
    }
    const FS = Module.FS;
    try { FS.mkdir('/custom'); } catch (err) { /* there already */ }
    for (const name of FS.readdir('/custom')) if (name !== '.' && name !== '..') FS.unlink('/custom/' + name);
    const loaded = [];
    for (const [name, file] of chosen) {
      FS.writeFile('/custom/' + name, new Uint8Array(await file.arrayBuffer()));
      loaded.push(name);
    }
    const missing = kDataFiles.filter((name) => !loaded.includes(name));
    const words = ['Datos propios · Own data: ' + (loaded.length ? loaded.join(', ') : '—')];
    if (ignored.length) words.push('no usados · not used: ' + ignored.join(', '));
    let problem = false;
    if (missing.length) {
      words.push('faltan · missing: ' + missing.join(', ') + ' (se necesitan · needed: ' + kDataFiles.join(', ') + ')');
      problem = true;
    } else {
      const report = Module.UTF8ToString(Module._marv_check_data());
      if (report) { words.push(report); problem = true; } else words.push('bien · all well');
    }
    page.say(words.join(' · '), problem);
    // Missing and faulty files are still the game's to report, with its own message, at the battle.
    $('default-data').hidden = false;
    page.send('restart', { text: '/custom' });
    page.picture.canvas.focus();
  }

  const failed = (err) => page.say(String(err), true);
  $('data-button').addEventListener('click', () => $('data').click());
  $('data').addEventListener('change', (e) => {
    const picked = [...e.target.files];
    e.target.value = '';
    useDataFiles(picked).catch(failed);
  });
  $('default-data').addEventListener('click', () => {
    page.send('restart', { text: '/game' });
    $('default-data').hidden = true;
    page.say('Datos del juego · Game data');
    page.picture.canvas.focus();
  });
  const dragHasFiles = (e) => [...(e.dataTransfer?.types || [])].includes('Files');
  document.addEventListener('dragover', (e) => {
    if (!dragHasFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', (e) => { if (!e.relatedTarget) document.body.classList.remove('dropping'); });
  document.addEventListener('drop', (e) => {
    document.body.classList.remove('dropping');
    if (!dragHasFiles(e)) return;
    e.preventDefault();
    if (!page.playing) return;
    useDataFiles([...e.dataTransfer.files]).catch(failed);
  });
}(window.marvPage));
