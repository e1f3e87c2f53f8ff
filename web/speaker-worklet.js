// The speaker's last stage, on the browser's audio thread: plays the samples
// the game's thread renders and sends (blocks of Float32 at the context's
// 44100 Hz) and tells it every three quanta how many it has played, so that
// the game's thread keeps a short queue filled. An empty queue plays silence.
'use strict';

const REPORT_SAMPLES = 384;

class VorkSpeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.head = 0; // samples of queue[0] already played
    this.played = 0;
    this.starved = 0; // quanta that found the queue empty
    this.told = 0; // `played` when the game's thread was last told
    this.port.onmessage = (event) => {
      if (event.data === 'stop') {
        this.stopped = true;
        this.queue = [];
        return;
      }
      this.queue.push(event.data);
    };
  }

  process(inputs, outputs) {
    if (this.stopped) return false;
    const out = outputs[0][0];
    let at = 0;
    while (at < out.length && this.queue.length > 0) {
      const block = this.queue[0];
      const n = Math.min(out.length - at, block.length - this.head);
      for (let i = 0; i < n; i++) out[at + i] = block[this.head + i];
      at += n;
      this.head += n;
      if (this.head === block.length) {
        this.queue.shift();
        this.head = 0;
      }
    }
    const short = at < out.length && this.played > 0;
    if (short) this.starved++;
    this.played += at;
    // Told every few quanta (the browser plays them in bursts anyway), or at
    // once when the queue ran short: each message costs the page's thread.
    if (short || this.played - this.told >= REPORT_SAMPLES) {
      this.told = this.played;
      this.port.postMessage({ played: this.played, starved: this.starved });
    }
    return true;
  }
}

registerProcessor('vork-speaker', VorkSpeaker);
