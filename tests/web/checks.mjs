// What the page's checks share: their command line, counting what passed
// and failed, and reading a run's end and its save from the page.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// node SCRIPT BUILD_DIR [OUT_DIR]: the build (which must have `needs`) and
// where the pictures and reports go.
export function pageArgs(script, needs) {
  const [build, outArg] = process.argv.slice(2);
  if (!build || !fs.existsSync(path.join(build, needs))) {
    console.error(`usage: node ${script} BUILD_DIR [OUT_DIR] (BUILD_DIR has no ${needs}: ${build})`);
    process.exit(2);
  }
  const out = outArg || fs.mkdtempSync(path.join(os.tmpdir(), `updraft-${path.basename(script, '.mjs')}-`));
  fs.mkdirSync(out, {recursive: true});
  return {build, out};
}

export const SavePath = '/libsdl/Updraft/Updraft/prefs.json';

export class Checks {
  constructor() {
    this.passed = 0;
    this.failed = 0;
  }

  check(ok, what) {
    if (ok) {
      this.passed++;
    } else {
      this.failed++;
      console.error(`FAILED: ${what}`);
    }
    return ok;
  }

  summary(name) {
    console.log(`${name}: ${this.passed} passed, ${this.failed} failed`);
    return this.failed ? 1 : 0;
  }
}

// Waits for a scripted run to stop and gives its report, and the replay
// printed before it (?save-replay=-), '' when none was.
export async function runToEnd(b, checks, timeoutMs) {
  const state = await b.until('Module.gameState === "stopped" && Module.gameState', timeoutMs, 200);
  const detail = await b.eval('Module.gameStateDetail');
  const text = (await b.eval('Module.stdoutLines.join("\\n")')).trim();
  const start = text.indexOf('{');
  const replay = text.startsWith('updraft replay') ? text.slice(0, start).trim() + '\n' : '';
  let report = null;
  try {
    report = JSON.parse(text.slice(start));
  } catch {}
  checks.check(report, `the page printed no report (${detail}; stderr: ${await b.eval('Module.stderrLines.join(" / ")')})`);
  checks.check(detail.includes('the scripted run is over'), `the page stopped: ${detail}`);
  return {state, report, replay};
}

// The save file as the page's file system has it, '' when there is none.
export function readSave(b) {
  const file = JSON.stringify(SavePath);
  return b.eval(`FS.analyzePath(${file}).exists ? FS.readFile(${file}, {encoding: 'utf8'}) : ''`);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
