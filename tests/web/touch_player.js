// Plays a level with touches alone, as a person holding a phone does: one thumb holds the on-screen
// stick and drags it toward the nearest ape, the other taps the punch button once the ape is in
// reach. What the person reads off the screen (where the hero and the apes are, which way the
// hero faces) comes from the run report; which way the stick sends the hero is learnt from
// watching where the hero turns under it, since the follow camera turns as the fights start.
'use strict';
const b = require('./browser.js');

// Reach and pace, in metres and seconds of real time.
const STRIKE_RANGE = 2.0;   // punch from here: the aim help turns the hero onto an ape within 2.8 m
const CLOSE_IN = 1.2;       // keep walking in to this distance
// How far the stick is pushed: all the way to run there; in reach, half way, so the hero steps in
// and turns to face the ape rather than running past it; closer still, a touch to keep facing it.
const PUSH_IN_REACH = 0.4;
const PUSH_CLOSE = 0.15;
const STRIKE_EVERY = 0.45;  // a punch tap this often while an ape is in reach
const LOOK_EVERY = 0.1;     // how often the player looks at the screen
// Blocked: moved less than BLOCKED_METRES in BLOCKED_AFTER seconds of pushing; step aside for
// ASIDE_FOR seconds, the other way each time.
const BLOCKED_METRES = 0.3;
const BLOCKED_AFTER = 0.8;
const ASIDE_FOR = 0.7;
const LEARN_SHARE = 0.5;      // how far one such look shifts what the player believes
const STEADY = 0.35;          // radians: a stick held this still between looks counts as steady

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const seconds = () => Date.now() / 1000;

// The heading of a ground direction, in radians about the up axis (0 along +z, +pi/2 along +x).
const heading = (dx, dz) => Math.atan2(dx, dz);
const wrap = (a) => Math.atan2(Math.sin(a), Math.cos(a));

// The finger on the stick: pressed at the stick's centre and dragged toward a screen angle
// (0 up, pi/2 right) at a share of the stick's reach; lifted when the hero should stand.
class StickThumb {
  constructor(page, rect) {
    this.page = page;
    this.cx = rect.x + rect.width / 2;
    this.cy = rect.y + rect.height / 2;
    this.reach = Math.min(rect.width, rect.height) * 0.4;
    this.touch = null;
  }

  async push(angle, share = 1) {
    if (!this.touch) {
      this.touch = await this.page.touchscreen.touchStart(this.cx, this.cy);
    }
    const r = this.reach * share;
    await this.touch.move(this.cx + r * Math.sin(angle), this.cy - r * Math.cos(angle));
  }

  async lift() {
    if (!this.touch) return;
    await this.touch.end();
    this.touch = null;
  }
}

// Plays the running level until its completion panel shows; fails when the failure panel shows
// or `timeoutMs` of real time pass. Returns what happened: {report, punches, seconds}.
async function playLevelByTouch(page, { timeoutMs }) {
  const thumb = new StickThumb(page, await b.uiRect(page, 'PlayerControl'));
  const punch = await b.uiRect(page, 'OnPunch_Clicked');
  const start = seconds();
  let view = null;  // the camera's heading as learnt: a push up the screen walks the hero along it
  let last = null;  // the previous look: how the stick was held, and whether it was held still
  let nextStrike = 0;
  let headway = { at: start, from: null };
  let aside = { until: 0, sign: 1 };
  let punches = 0;
  try {
    while (seconds() - start < timeoutMs / 1000) {
      const r = await b.report(page);
      if (r.panels.complete) return { report: r, punches, seconds: seconds() - start };
      if (r.panels.failed) {
        throw new Error(`the level was lost by touch: ${JSON.stringify(r.mission)}, ` +
          `player ${JSON.stringify(r.player)}`);
      }
      const now = seconds();
      const hero = r.player.position;
      if (view === null) view = (r.player.euler[1] * Math.PI) / 180;  // behind the hero at first
      // Learn the view from where the hero turned under the stick: a hero walking (or turning on
      // the spot) faces where the stick sends it. Only a push held steady since the look before
      // teaches: the hero takes a moment to turn onto a new direction.
      if (last && last.steady && r.player.alive) {
        const facing = (r.player.euler[1] * Math.PI) / 180;
        view = wrap(view + LEARN_SHARE * wrap(facing - last.angle - view));
      }
      const apes = r.enemies.filter((e) => e.alive);
      let target = null, distance = Infinity;
      for (const e of apes) {
        const d = Math.hypot(e.position[0] - hero[0], e.position[2] - hero[2]);
        if (d < distance) {
          distance = d;
          target = e;
        }
      }
      let angle = null;
      if (!target || !r.player.alive || r.panels.message || r.panels.pause) {
        await thumb.lift();
      } else {
        let toward = heading(target.position[0] - hero[0], target.position[2] - hero[2]);
        if (distance > STRIKE_RANGE * 2) {
          // Far off: walk there, stepping aside (and a little back) when something blocks the way.
          if (!headway.from || Math.hypot(hero[0] - headway.from[0], hero[2] - headway.from[2]) >= BLOCKED_METRES) {
            headway = { at: now, from: hero };
          } else if (now - headway.at > BLOCKED_AFTER && now >= aside.until) {
            aside = { until: now + ASIDE_FOR, sign: -aside.sign };
            headway.at = now + ASIDE_FOR;
          }
          if (now < aside.until) toward += aside.sign * 1.9;
        } else {
          headway = { at: now, from: hero };
        }
        angle = wrap(toward - view);
        await thumb.push(angle, distance > STRIKE_RANGE ? 1 : distance > CLOSE_IN ? PUSH_IN_REACH : PUSH_CLOSE);
        if (distance <= STRIKE_RANGE && now >= nextStrike) {
          // The other thumb taps punch while the stick is held.
          nextStrike = now + STRIKE_EVERY;
          await page.touchscreen.tap(punch.x + punch.width / 2, punch.y + punch.height / 2);
          ++punches;
        }
      }
      last = { angle, steady: angle !== null && last !== null && last.angle !== null &&
        Math.abs(wrap(angle - last.angle)) < STEADY };
      await sleep(LOOK_EVERY * 1000);
    }
  } finally {
    await thumb.lift();
  }
  const r = await b.report(page);
  throw new Error(`the level was not won by touch within ${timeoutMs / 1000} s: ` +
    `${JSON.stringify(r.mission)}, enemies ${JSON.stringify(r.enemies.map((e) => e.alive))}`);
}

module.exports = { playLevelByTouch };
