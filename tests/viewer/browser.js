// Starting Debian's Chromium headless through playwright-core, for the
// viewer's tests and benchmark. Never downloads a browser: the executable
// is $CHROMIUM, else `chromium` on PATH.
'use strict';
const fs = require('fs');
const path = require('path');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (error) {
        // not here; keep looking
      }
    }
  }
  return null;
}

// Resolves to a started browser; rejects with a message saying what to
// install when playwright-core or Chromium is missing or cannot start.
async function launchBrowser() {
  let playwright;
  try {
    playwright = require('playwright-core');
  } catch (error) {
    throw new Error('playwright-core is not installed: run scripts/install-deps.sh (npm ci in tests/viewer)');
  }
  const executablePath = findChromium();
  if (!executablePath) throw new Error('chromium not found on PATH (set CHROMIUM or run scripts/install-deps.sh)');
  // Chromium refuses its sandbox as root; the pages are our own files.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  try {
    return await playwright.chromium.launch({ executablePath, args, headless: true });
  } catch (error) {
    throw new Error('chromium (' + executablePath + ') cannot start: ' + error.message.split('\n')[0]);
  }
}

module.exports = { launchBrowser };
