// The game in a phone's browser, played as a player would with a finger and the phone
// keyboard: a new slot named by typing, the opening story by taps, and a reload that
// finds the slot and its progress again; then each mini-game by touch, and a switch
// of apps during the bubble game. Needs `scripts/web --build` first.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { GamePage, launchPhone, startServer } from './harness.mjs';

let server, browser, context, game;

before(async () => {
  let url;
  ({ server, url } = await startServer());
  ({ browser, context } = await launchPhone());
  game = await GamePage.open(context, url);
});

after(async () => {
  await browser?.close();
  server?.kill();
});

async function state() { return game.probe('state'); }

// Taps through the open dialogue: the last choice where there are choices, the text box
// otherwise, until the main menu is up.
async function playStoryToTheMenu() {
  const end = Date.now() + 180000;
  while (Date.now() < end) {
    const s = await state();
    if (s.procedure === 'ProcedureMainScene' && (await game.probe('widget MainUI/Top/SettingBtn')).visible) return;
    const d = await game.probe('dialogue');
    if (d.open && d.choices.length) await game.tapAt(d.choices[d.choices.length - 1]);
    else if (d.open) await game.tapAt({ x: 540, y: 1700 });
    await game.page.waitForTimeout(120);
  }
  assert.fail('the opening story did not end at the main menu');
}

test('a new player on a phone: slot typed with the keyboard, opening story by taps, kept over a reload', async (t) => {
  await t.test('the page fills the portrait screen and reaches the login screen', async () => {
    await game.widget('LoginUI/Enter', 20000);
    const canvas = await game.page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.width, r.height]; });
    assert.deepEqual(canvas, [390, 844]);
    assert.equal(await game.page.evaluate(() => document.getElementById('loading').className), 'done');
    const manifest = await game.page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.name, '心之魔法');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.display, 'fullscreen');
    // The music came as MP3 and plays from the WAV the page made of it.
    await game.until('the title music', async () => (await state()).music.includes('Assets/Res/Music/bgm_title.wav'), 5000);
    await game.page.waitForTimeout(500);
    await game.screenshot('login.png');
    console.log(`# login screen up ${game.readyMs} ms after the page was asked for`);
  });

  // Guards against the page running a frame on every animation frame of a still screen
  // (a phone's battery); the browser offers about 60 a second.
  await t.test('a still login screen lets the animation frames pass', async () => {
    await game.page.waitForTimeout(1000);
    const before = (await state()).frame;
    await game.page.waitForTimeout(2000);
    const ran = (await state()).frame - before;
    console.log(`# ${ran} frames ran in 2 s of the still login screen`);
    assert.ok(ran < 20, `${ran} frames in 2 s of a still screen`);
  });

  await t.test('a new slot named 小明 with the phone keyboard, composition included', async () => {
    await game.tap('LoginUI/Enter');
    await game.tap('ArchiveUI/Panel/AddBtn');
    await game.tap('ArchiveCreateUI/Panel/Nick');
    await game.until('the keyboard to open', () => game.page.evaluate(() => document.activeElement?.id === 'text-input'));
    // An IME: pinyin composed, then the characters committed.
    await game.cdp.send('Input.imeSetComposition', { text: 'xiao', selectionStart: 4, selectionEnd: 4 });
    await game.page.waitForTimeout(100);
    await game.cdp.send('Input.insertText', { text: '小' });
    await game.cdp.send('Input.imeSetComposition', { text: 'ming', selectionStart: 4, selectionEnd: 4 });
    await game.page.waitForTimeout(100);
    await game.cdp.send('Input.insertText', { text: '明' });
    await game.until('the field to show 小明', async () => (await game.probe('widget ArchiveCreateUI/Panel/Nick')).text === '小明');
    await game.tap('ArchiveCreateUI/Panel/Enter');
    const row = await game.until('the slot 小明 in the list', async () => (await game.probe('slot 小明')).centre);
    assert.equal(await game.page.evaluate(() => document.activeElement?.id === 'text-input'), false, 'the keyboard closes with the form');
    await game.page.waitForTimeout(300);
    await game.tapAt(row);
  });

  await t.test('the opening story by taps to the main menu', async () => {
    await game.until('the opening story', async () => (await game.probe('dialogue')).open, 20000);
    await playStoryToTheMenu();
    assert.equal((await state()).slot, '小明');
    await game.page.waitForTimeout(800);
    await game.screenshot('main-menu.png');
  });

  await t.test('a reload finds the slot and its progress', async () => {
    await game.reload();
    await game.tap('LoginUI/Enter');
    const row = await game.until('the slot 小明 after the reload', async () => (await game.probe('slot 小明')).centre);
    await game.page.waitForTimeout(300);
    await game.tapAt(row);
    await game.until('the main menu without the opening story', async () => {
      const s = await state();
      assert.equal((await game.probe('dialogue')).open, false, 'the opening story played again');
      return s.procedure === 'ProcedureMainScene' && (await game.probe('widget MainUI/Top/SettingBtn')).visible;
    }, 20000);
  });

  await t.test('nothing went wrong on the way', async () => {
    assert.deepEqual(game.problems, []);
    // The music ships compressed for the web: every track must still play.
    assert.deepEqual(game.gameLog.filter((l) => l.includes('Play sound failure')), []);
    assert.ok(game.gameLog.some((l) => l.includes('Audio is not available')) ||
              await game.page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext)), 'no sound device in the page');
    assert.equal((await state()).errors, 0, game.gameLog.filter((l) => l.includes('[error]')).join('\n'));
  });
});

// The mini-games open from the menu once the story unlocks them: the save of 小明 is
// handed back with that unlock, as a later visit would find it.
async function unlockMiniGames() {
  await game.page.evaluate(async () => {
    const dir = '/data/HeartSpell';
    for (const name of FS.readdir(dir)) {
      if (!name.endsWith('.json') || name === 'ArchiveInfo.json') continue;
      const save = JSON.parse(FS.readFile(`${dir}/${name}`, { encoding: 'utf8' }));
      if (!save.GuideData) continue;
      save.GuideData.MiniGameUnlock = true;
      FS.writeFile(`${dir}/${name}`, JSON.stringify(save));
    }
    await Module.hsSyncData();
  });
  await game.reload();
  await game.tap('LoginUI/Enter');
  const row = await game.until('the slot 小明', async () => (await game.probe('slot 小明')).centre);
  await game.page.waitForTimeout(300);
  await game.tapAt(row);
  await game.until('the main menu', async () => (await state()).procedure === 'ProcedureMainScene' &&
                                                (await game.probe('widget MainUI/Bottom/Tiles/MiniGameBtn')).visible, 20000);
  await game.page.waitForTimeout(1200);  // the loading screen fades
}

async function openMiniGame(enter, procedure) {
  await game.tap('MainUI/Bottom/Tiles/MiniGameBtn');
  await game.tap(enter);
  await game.until(`${procedure} to start`, async () => (await state()).procedure === procedure, 20000);
  await game.page.waitForTimeout(1500);  // the loading screen lets go of touches
}

test('the mini-games by touch, and a switch of apps during the bubble game', async (t) => {
  await unlockMiniGames();

  await t.test('a swap in match-3 by a finger drawn from one sweet to the next', async () => {
    await openMiniGame('MiniGameUI/Panel/FireGame/Enter', 'ProcedureLinkGameScene');
    // The board falls into place first; a swap made while it settles may be refused. Only
    // red sweets score, so the sign of a match is the board changing.
    let matched = false;
    for (let tries = 0; tries < 5 && !matched; ++tries) {
      await game.page.waitForTimeout(1000);
      const board = await game.until('a swap that matches', async () => { const b = await game.probe('match3'); return b.swap ? b : null; });
      await game.drag(board.swap.from, board.swap.to, 240, 6);
      matched = await game.until('the match to clear', async () => (await game.probe('match3')).cells !== board.cells, 2500).catch(() => false);
    }
    assert.ok(matched, 'no swap by touch made a match');
    await game.screenshot('match3.png');
    await game.tap('LinkGameUI/TopBar/Pause');
    await game.tap('LinkGameUI/PausePanel/Card/Exit');
    await game.until('the main menu', async () => (await state()).procedure === 'ProcedureMainScene', 20000);
    await game.page.waitForTimeout(1500);
  });

  await t.test('a drag shoots a bubble; a hidden tab opens the pause panel and stops the clock', async () => {
    await openMiniGame('MiniGameUI/Panel/IceGame/Enter', 'ProcedureBubbleGameScene');
    const b = await game.until('the bubble in hand', async () => { const s = await game.probe('bubble'); return s.waiting ? s : null; });
    await game.drag(b.waiting, { x: b.waiting.x - 120, y: b.waiting.y + 320 }, 400, 10);
    await game.until('the shot to fly', async () => (await game.probe('bubble')).shots > b.shots, 5000);

    await game.setHidden(true);
    await game.until('the game to notice', async () => (await state()).background);
    const away = await game.probe('bubble');
    const frame = (await state()).frame;
    assert.equal(away.pause, true, 'leaving did not pause the round');
    await game.page.waitForTimeout(2000);
    assert.equal((await state()).frame, frame, 'the loop kept running frames while hidden');
    await game.setHidden(false);
    await game.page.waitForTimeout(500);
    const back = await game.probe('bubble');
    assert.equal(back.time, away.time, 'the clock moved while away');
    assert.equal(back.pause, true);
    assert.equal((await game.probe('widget BubbleGameUI/PausePanel')).visible, true);
    await game.screenshot('bubble-paused-on-return.png');
    await game.tap('BubbleGameUI/PausePanel/Card/Continue');
    await game.until('the clock to run again', async () => (await game.probe('bubble')).time < back.time - 0.5, 5000);
  });

  await t.test('nothing went wrong in the mini-games', async () => {
    assert.deepEqual(game.problems, []);
    assert.equal((await state()).errors, 0, game.gameLog.filter((l) => l.includes('[error]')).join('\n'));
  });
});

// Guards against a name typed with a character the shipped font lacks showing as empty
// boxes: typing it brings the full font, once.
test('a character outside the shipped font brings the full font', async () => {
  await game.reload();
  assert.equal((await game.probe('glyph 龘')).has, false, 'the shipped font was meant to be the subset');
  const fetched = [];
  game.page.on('request', (r) => { if (r.url().includes('MainFont-full')) fetched.push(r.url()); });
  await game.tap('LoginUI/Enter');
  await game.tap('ArchiveUI/Panel/AddBtn');
  await game.tap('ArchiveCreateUI/Panel/Nick');
  await game.until('the keyboard to open', () => game.page.evaluate(() => document.activeElement?.id === 'text-input'));
  await game.cdp.send('Input.insertText', { text: '龘' });
  await game.until('the full font', async () => (await game.probe('glyph 龘')).has, 20000);
  await game.cdp.send('Input.insertText', { text: '龘' });
  await game.page.waitForTimeout(300);
  assert.equal(fetched.length, 1);
  assert.equal((await game.probe('widget ArchiveCreateUI/Panel/Nick')).text, '龘龘');
  assert.deepEqual(game.problems, []);
});

// Guards against a full browser store passing for a saved game: the save is refused as the
// desktop refuses a save to a full disk (an error in the log), and what was saved before
// stays whole.
test('a save the browser has no room for fails as a save to a full disk does', async () => {
  await game.reload();
  const errorsBefore = (await state()).errors;
  // The store refuses writes as a full one does (headless Chromium's quota override does
  // not reach IndexedDB's small writes, so the refusal is made where the store answers).
  await game.page.evaluate(() => {
    const real = FS.syncfs;
    window.hsRealSyncfs = real;
    FS.syncfs = (populate, done) => (populate ? real(populate, done)
      : done(new DOMException('The quota has been exceeded.', 'QuotaExceededError')));
  });
  await game.tap('LoginUI/Enter');
  await game.tap('ArchiveUI/Panel/AddBtn');
  await game.tap('ArchiveCreateUI/Panel/Nick');
  await game.until('the keyboard to open', () => game.page.evaluate(() => document.activeElement?.id === 'text-input'));
  await game.cdp.send('Input.insertText', { text: '小红' });
  await game.tap('ArchiveCreateUI/Panel/Enter');
  await game.until('the refused save in the log', async () => (await state()).errors > errorsBefore, 10000);
  assert.ok(game.gameLog.some((l) => l.includes('[error]') && l.includes('QuotaExceededError')), game.gameLog.filter((l) => l.includes('[error]')).join('\n'));
  await game.reload();
  await game.tap('LoginUI/Enter');
  await game.until('the slot 小明 still there', async () => (await game.probe('slot 小明')).centre);
  assert.deepEqual(game.problems, []);
});

// Guards against the installed game needing the network: once its worker holds the
// files, a reload with no network reaches the login screen and the saved slot.
test('with no network the game still starts from its cached files', async () => {
  await game.page.evaluate(async () => { await navigator.serviceWorker.ready; });
  await context.setOffline(true);
  try {
    await game.reload();
    await game.tap('LoginUI/Enter');
    await game.until('the slot 小明 offline', async () => (await game.probe('slot 小明')).centre);
  } finally {
    await context.setOffline(false);
  }
  assert.deepEqual(game.problems, []);
});
