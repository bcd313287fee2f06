#!/usr/bin/env python3
"""Regenerates every Mousetrail sound effect and music loop.

Everything is synthesised here from simple chiptune voices (pulse, triangle,
sine and noise with envelopes), written as 16-bit WAV with the standard
library only, then encoded to OGG Vorbis with sox (Debian packages: sox,
libsox-fmt-all).

    python3 assets/audio/make_sounds.py [--out DIR] [--keep-wav]

The sample data is deterministic (the noise generator is seeded per sound); only the
OGG stream serial numbers differ between runs.
"""
import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2 * math.pi


def midi(n):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2 ** ((n - 69) / 12)


NOTE_NAMES = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def note(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    base = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in '#b':
        base += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


class Buffer:
    """A mono float mix buffer; with loop=True writes past the end wrap to the start."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.data = array.array('d', bytes(8 * self.n))
        self.loop = loop

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * RATE))
        n, d = self.n, self.data
        for k, s in enumerate(samples):
            i = i0 + k
            if self.loop:
                i %= n
            elif i >= n:
                break
            d[i] += s * gain


def envelope(n, attack, decay, sustain, release, hold):
    """ADSR envelope over n samples: hold seconds before the release starts."""
    a, dcy, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    h = int(hold * RATE)
    out = []
    for i in range(n):
        if i < a:
            v = i / max(a, 1)
        elif i < a + dcy:
            v = 1 - (1 - sustain) * (i - a) / max(dcy, 1)
        else:
            v = sustain
        if i >= h:
            v *= max(0.0, 1 - (i - h) / max(r, 1))
        out.append(v)
    return out


_noise = random.Random(20240601)


def voice(kind, freq, dur, vol=1.0, attack=0.004, decay=0.06, sustain=0.7, release=0.05,
          slide_to=None, vibrato=0.0, vib_rate=6.0, duty=0.25, cutoff=6000.0, curve=1.0):
    """One note. kind: pulse, triangle, sine, noise. slide_to: end frequency (exponential glide)."""
    n = int((dur + release) * RATE)
    env = envelope(n, attack, decay, sustain, release, dur)
    out = [0.0] * n
    phase = 0.0
    lp = 0.0
    alpha = 1 - math.exp(-TAU * cutoff / RATE)
    held = 0.0
    for i in range(n):
        t = i / RATE
        f = freq
        if slide_to:
            p = min(1.0, t / max(dur, 1e-6)) ** curve
            f = freq * (slide_to / freq) ** p
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * t)
        phase = (phase + f / RATE) % 1.0
        if kind == 'pulse':
            s = 1.0 if phase < duty else -1.0
        elif kind == 'triangle':
            s = 4 * abs(phase - 0.5) - 1
        elif kind == 'sine':
            s = math.sin(TAU * phase)
        else:  # noise, re-sampled at the note frequency for a pitched hiss
            if phase < f / RATE:
                held = _noise.uniform(-1, 1)
            s = held
        lp += alpha * (s - lp)  # one-pole low-pass softens the square edges
        out[i] = lp * env[i] * vol
    return out


def kick(vol=1.0):
    return voice('sine', 150, 0.12, vol, attack=0.001, decay=0.1, sustain=0.0, release=0.02,
                 slide_to=45, curve=0.5)


def snare(vol=0.5):
    return voice('noise', 9000, 0.09, vol, attack=0.001, decay=0.08, sustain=0.0, release=0.02,
                 cutoff=5000)


def hat(vol=0.22):
    return voice('noise', 14000, 0.03, vol, attack=0.001, decay=0.03, sustain=0.0, release=0.01,
                 cutoff=9000)


# --- finishing -----------------------------------------------------------------------------

def loudness(data):
    """Loudest 50 ms RMS, the level a listener hears for a short effect."""
    w = int(0.05 * RATE)
    best = 0.0
    for s in range(0, max(1, len(data) - w + 1), w // 2):
        seg = data[s:s + w]
        if seg:
            best = max(best, math.sqrt(sum(x * x for x in seg) / len(seg)))
    return best


def remove_dc(data):
    """A one-pole high-pass at about 10 Hz, then the mean taken out: pulse waves of unequal
    duty carry a DC offset, which wastes headroom and thumps when a sound starts or stops."""
    r = math.exp(-TAU * 10.0 / RATE)
    out, prev_x, prev_y = [], 0.0, 0.0
    for x in data:
        prev_y = x - prev_x + r * prev_y
        prev_x = x
        out.append(prev_y)
    return centre(out)


def centre(data):
    """The mean taken out: all a music loop may have, as a filter would break the loop's seam."""
    mean = sum(data) / max(len(data), 1)
    return [x - mean for x in data]


def fade(data, fade_in, fade_out):
    """Raised-cosine fades at both ends, so that no sound starts or stops on a step."""
    n = len(data)
    a, b = min(int(fade_in * RATE), n // 2), min(int(fade_out * RATE), n // 2)
    out = list(data)
    for i in range(a):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


def finish(data, target_db, peak_db=-1.0, trim=True):
    """Centre, normalise to a loudness target, cap the peak, fade the ends (effects)."""
    data = remove_dc(data) if trim else centre(data)
    if trim:  # drop the silent tail, then let what is left die away smoothly
        end = len(data)
        while end > 0 and abs(data[end - 1]) < 1e-4:
            end -= 1
        data = fade(data[:end + int(0.01 * RATE)], 0.002, 0.012)
    level = loudness(data) or 1.0
    gain = 10 ** (target_db / 20) / level
    peak = max(abs(x) for x in data) * gain
    limit = 10 ** (peak_db / 20)
    if peak > limit:
        gain *= limit / peak
    return [x * gain for x in data]


def soft_clip(data, drive=1.0):
    return [math.tanh(x * drive) / math.tanh(drive) for x in data]


def write_wav(path, data):
    pcm = array.array('h', (max(-32767, min(32767, int(round(x * 32767)))) for x in data))
    if sys.byteorder == 'big':
        pcm.byteswap()
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


# --- effects -------------------------------------------------------------------------------

def seq(buf, notes, kind='pulse', step=0.06, start=0.0, **kw):
    t = start
    for n in notes:
        if n is not None:
            buf.add(t, voice(kind, midi(note(n)), step * 0.9, **kw))
        t += step
    return t


def fx_button_click():
    b = Buffer(0.12)
    b.add(0, voice('sine', 1400, 0.035, 1.0, attack=0.001, decay=0.03, sustain=0.0, release=0.02,
                   slide_to=700))
    b.add(0, voice('triangle', 2100, 0.02, 0.35, attack=0.001, decay=0.02, sustain=0.0, release=0.01))
    return b.data


def fx_nomper_move():
    b = Buffer(0.1)
    b.add(0, voice('triangle', 820, 0.03, 1.0, attack=0.002, decay=0.03, sustain=0.0, release=0.02,
                   slide_to=1050))
    b.add(0.002, voice('noise', 6000, 0.012, 0.15, attack=0.001, decay=0.01, sustain=0.0, release=0.005))
    return b.data


def fx_nomper_hit_wall():
    b = Buffer(0.45)
    b.add(0, voice('triangle', 220, 0.08, 1.0, attack=0.002, decay=0.07, sustain=0.0, release=0.04,
                   slide_to=90))
    seq(b, ['G5', 'C6', 'E6'], 'pulse', 0.055, 0.03, vol=0.35, duty=0.25, sustain=0.5, release=0.08,
        cutoff=5000)
    return b.data


def fx_nomper_dead():
    b = Buffer(1.25)
    b.add(0, voice('pulse', midi(note('E5')), 0.22, 0.6, sustain=0.8, release=0.03, slide_to=midi(note('D5')),
                   duty=0.5, cutoff=3500))
    b.add(0.24, voice('pulse', midi(note('D5')), 0.22, 0.6, sustain=0.8, release=0.03,
                      slide_to=midi(note('C5')), duty=0.5, cutoff=3500))
    b.add(0.48, voice('pulse', midi(note('C5')), 0.6, 0.6, sustain=0.8, release=0.12,
                      slide_to=midi(note('F3')), vibrato=0.03, vib_rate=9, duty=0.5, cutoff=3000,
                      curve=1.4))
    b.add(0.48, voice('triangle', midi(note('C3')), 0.6, 0.6, sustain=0.7, release=0.12,
                      slide_to=midi(note('F2'))))
    return b.data


def fx_eat_cherry():  # faster hero: a quick bright run upwards
    b = Buffer(0.45)
    seq(b, ['C6', 'E6', 'G6', 'C7'], 'pulse', 0.05, vol=0.6, duty=0.125, sustain=0.6, release=0.05,
        cutoff=7000)
    seq(b, ['C5', 'E5', 'G5', 'C6'], 'triangle', 0.05, vol=0.5, sustain=0.6, release=0.08)
    return b.data


def fx_eat_banana():  # slower cats: a lazy, wobbly fall
    b = Buffer(0.7)
    for i, n in enumerate(['A5', 'F5', 'D5']):
        b.add(i * 0.12, voice('pulse', midi(note(n)), 0.1, 0.55, sustain=0.6, release=0.05, duty=0.5,
                              vibrato=0.02, vib_rate=7, cutoff=3000))
    b.add(0.36, voice('triangle', midi(note('D5')), 0.25, 0.8, sustain=0.8, release=0.08,
                      slide_to=midi(note('A4')), vibrato=0.04, vib_rate=5))
    return b.data


def fx_eat_ice_cream():  # stopped cats: a frosty sparkle
    b = Buffer(0.8)
    for i, n in enumerate(['E7', 'B6', 'G#6', 'E6', 'B6', 'E7']):
        b.add(i * 0.05, voice('sine', midi(note(n)), 0.04, 0.5, attack=0.001, decay=0.05, sustain=0.2,
                              release=0.25))
    b.add(0, voice('noise', 12000, 0.35, 0.12, attack=0.02, decay=0.2, sustain=0.2, release=0.2,
                   cutoff=7000))
    b.add(0.05, voice('triangle', midi(note('E5')), 0.3, 0.5, sustain=0.5, release=0.2))
    return b.data


def fx_eat_ball():  # eatable cats: a magic power-up sweep
    b = Buffer(0.75)
    b.add(0, voice('pulse', 260, 0.32, 0.45, sustain=0.9, release=0.03, slide_to=1040, duty=0.25,
                   vibrato=0.015, vib_rate=18, cutoff=4500))
    seq(b, ['C6', 'G6', 'C7', 'G6', 'C7'], 'pulse', 0.05, 0.3, vol=0.45, duty=0.125, sustain=0.5,
        release=0.1, cutoff=7000)
    b.add(0.3, voice('triangle', midi(note('C5')), 0.25, 0.6, sustain=0.7, release=0.15))
    return b.data


def fx_extra_life():
    b = Buffer(0.9)
    seq(b, ['E6', 'G6', 'E7', 'C7', 'D7', 'G7'], 'pulse', 0.085, vol=0.55, duty=0.25, sustain=0.8,
        release=0.06, cutoff=6000)
    seq(b, ['C5', None, 'G4', None, 'B4', 'D5'], 'triangle', 0.085, vol=0.6, sustain=0.8,
        release=0.08)
    return b.data


def fanfare(notes, bass, step, tail, drum_roll=False):
    length = step * sum(d for _, d in notes) + tail + 0.6
    b = Buffer(length)
    t = 0.0
    for n, d in notes:
        if n:
            for off, v, duty in ((0, 0.5, 0.25), (7, 0.22, 0.5)):
                b.add(t, voice('pulse', midi(note(n) + off - 12 if off else note(n)), step * d * 0.95, v,
                               sustain=0.75, release=0.08, duty=duty, cutoff=5000, vibrato=0.006))
        t += step * d
    t = 0.0
    for n, d in bass:
        if n:
            b.add(t, voice('triangle', midi(note(n)), step * d * 0.9, 0.65, sustain=0.9, release=0.08))
        t += step * d
    if drum_roll:
        for i in range(12):
            b.add(i * step / 2, snare(0.12 + 0.015 * i))
    b.add(t - step * bass[-1][1], kick(0.8))
    return b.data


def fx_end_level():
    notes = [('C5', 1), ('E5', 1), ('G5', 1), ('C6', 2), ('G5', 1), ('C6', 4)]
    bass = [('C3', 3), ('G2', 3), ('C3', 4)]
    return fanfare(notes, bass, 0.11, 0.3)


def fx_victory():
    notes = [('G4', 1), ('C5', 1), ('E5', 1), ('G5', 2), ('E5', 1), ('G5', 3), (None, 1),
             ('A5', 1), ('F5', 1), ('A5', 1), ('C6', 2), ('B5', 1), ('C6', 2), ('D6', 1), ('E6', 6)]
    bass = [('C3', 4), ('G2', 2), ('C3', 3), ('F2', 4), ('G2', 4), ('C3', 9)]
    return fanfare(notes, bass, 0.12, 0.4, drum_roll=True)


# --- music ---------------------------------------------------------------------------------

def render_song(bpm, bars, chords, melody, lead_duty, arp_pattern, drums, swing=0.0):
    """chords: one chord (list of note names, root first) per bar; melody: (note|None, beats) list."""
    beat = 60.0 / bpm
    length = bars * 4 * beat
    buf = Buffer(length, loop=True)
    # bass: root and fifth on a bouncy eighth pattern
    for bar, chord in enumerate(chords):
        root = note(chord[0]) - 12
        pattern = [0, None, 12, 0, 7, None, 12, 7]
        for i, p in enumerate(pattern):
            if p is None:
                continue
            t = (bar * 4 + i * 0.5) * beat
            buf.add(t, voice('triangle', midi(root + p), beat * 0.42, 0.55, sustain=0.8, release=0.03))
        # soft arpeggio of the chord in sixteenths
        tones = [note(n) for n in chord]
        for i, idx in enumerate(arp_pattern):
            t = (bar * 4 + i * 0.25) * beat
            buf.add(t, voice('pulse', midi(tones[idx % len(tones)] + 12 * (idx // len(tones))),
                             beat * 0.2, 0.07, attack=0.002, decay=0.05, sustain=0.3, release=0.03,
                             duty=0.125, cutoff=4000))
    # lead
    t = 0.0
    for n, d in melody:
        if n:
            buf.add(t * beat, voice('pulse', midi(note(n)), beat * d * 0.85, 0.24, attack=0.006,
                                    decay=0.08, sustain=0.7, release=0.06, duty=lead_duty,
                                    vibrato=0.004 if d >= 1 else 0.0, vib_rate=5.5, cutoff=4200))
        t += d
    assert abs(t - bars * 4) < 1e-6, f'melody has {t} beats, expected {bars * 4}'
    # drums
    for bar in range(bars):
        for i, ch in enumerate(drums[bar % len(drums)]):
            tt = (bar * 4 + i * 0.5) * beat
            if ch == 'k':
                buf.add(tt, kick(0.7))
            elif ch == 's':
                buf.add(tt, snare(0.32))
            elif ch == 'h':
                buf.add(tt, hat(0.12))
    return soft_clip(buf.data, 1.2)


def M(text):
    """'C5:1 E5:.5 -:.5' -> [(note, beats)], '-' is a rest."""
    out = []
    for tok in text.split():
        n, d = tok.split(':')
        out.append((None if n == '-' else n, float(d)))
    return out


def music_menu():
    chords = [['C4', 'E4', 'G4'], ['A3', 'C4', 'E4'], ['F3', 'A3', 'C4'], ['G3', 'B3', 'D4']] * 2 + \
             [['F3', 'A3', 'C4'], ['G3', 'B3', 'D4'], ['E3', 'G3', 'B3'], ['A3', 'C4', 'E4'],
              ['D4', 'F4', 'A4'], ['G3', 'B3', 'D4'], ['C4', 'E4', 'G4'], ['G3', 'B3', 'D4']]
    melody = M('E5:.5 G5:.5 C6:1 B5:.5 G5:.5 E5:1 '
               'A5:.5 G5:.5 E5:.5 C5:.5 E5:1 -:1 '
               'F5:.5 A5:.5 C6:1 A5:.5 F5:.5 A5:1 '
               'G5:1.5 F5:.5 E5:.5 D5:.5 B4:1 '
               'E5:.5 G5:.5 C6:1 B5:.5 G5:.5 E5:1 '
               'A5:.5 C6:.5 E6:.5 D6:.5 C6:1 A5:1 '
               'F5:.5 A5:.5 C6:.5 A5:.5 G5:.5 F5:.5 E5:.5 F5:.5 '
               'G5:3 -:1 '
               'A5:1 C6:.5 A5:.5 G5:1 F5:1 '
               'G5:1 B5:.5 G5:.5 F5:1 D5:1 '
               'E5:.5 F5:.5 G5:.5 E5:.5 B4:1 D5:1 '
               'C5:.5 E5:.5 A5:1.5 -:.5 G5:1 '
               'F5:.5 E5:.5 D5:.5 F5:.5 A5:1 D6:1 '
               'B5:.5 A5:.5 G5:.5 F5:.5 D5:1 G5:1 '
               'E5:.5 G5:.5 C6:.5 G5:.5 E5:.5 G5:.5 C6:1 '
               'D6:1 B5:1 G5:1 -:1')
    arp = [0, 1, 2, 3, 2, 1, 0, 1, 0, 1, 2, 3, 2, 1, 2, 1]
    return render_song(112, 16, chords, melody, 0.25, arp, ['khshkhsh', 'khshkhsh', 'khshkhsh', 'khskkhss'])


def music_play():
    chords = [['G3', 'B3', 'D4'], ['E3', 'G3', 'B3'], ['C4', 'E4', 'G4'], ['D4', 'F#4', 'A4']] * 3 + \
             [['C4', 'E4', 'G4'], ['D4', 'F#4', 'A4'], ['B3', 'D4', 'F#4'], ['E3', 'G3', 'B3'],
              ['C4', 'E4', 'G4'], ['A3', 'C4', 'E4'], ['D4', 'F#4', 'A4'], ['D4', 'F#4', 'A4']]
    A = ('D5:.5 G5:.5 B5:.5 G5:.5 A5:.5 G5:.5 D5:1 '
         'E5:.5 G5:.5 B5:1 A5:.5 G5:.5 E5:1 '
         'C5:.5 E5:.5 G5:.5 E5:.5 C6:1 B5:.5 A5:.5 '
         'F#5:.5 A5:.5 D6:1 C6:.5 A5:.5 F#5:1 ')
    B = ('G5:1 -:.5 G5:.5 B5:.5 A5:.5 G5:1 '
         'E5:1 -:.5 E5:.5 G5:.5 F#5:.5 E5:1 '
         'C6:.5 B5:.5 A5:.5 G5:.5 E5:.5 G5:.5 C6:1 '
         'A5:.5 B5:.5 C6:.5 B5:.5 A5:1 D5:1 ')
    C = ('E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:1 '
         'F#5:.5 A5:.5 D6:1 C6:.5 B5:.5 A5:1 '
         'B5:1 A5:.5 F#5:.5 D#5:1 F#5:1 '
         'G5:1.5 F#5:.5 E5:1 -:1 '
         'E5:.5 G5:.5 C6:.5 E6:.5 D6:1 C6:1 '
         'A5:.5 C6:.5 E6:1 D6:.5 C6:.5 A5:1 '
         'F#5:.5 G5:.5 A5:.5 B5:.5 C6:.5 D6:.5 F#6:1 '
         'D6:2 A5:1 F#5:1 ')
    melody = M(A + B + A + C)
    arp = [0, 2, 1, 2, 0, 2, 1, 2, 0, 2, 1, 2, 3, 2, 1, 2]
    return render_song(136, 20, chords, melody, 0.5, arp,
                       ['khshkhsh', 'khshkhsk', 'khshkhsh', 'khskksss'])


EFFECTS = [
    # file, generator, loudness target (dBFS over the loudest 50 ms)
    ('sfx_button_click', fx_button_click, -12.0),
    ('sfx_nomper_move', fx_nomper_move, -16.0),  # repeats while the trail grows: kept quieter
    ('sfx_nomper_hit_wall', fx_nomper_hit_wall, -12.0),
    ('sfx_nomper_dead', fx_nomper_dead, -12.0),
    ('sfx_eat_pu_cherry', fx_eat_cherry, -12.0),
    ('sfx_eat_pu_banana', fx_eat_banana, -12.0),
    ('sfx_eat_pu_ice_cream', fx_eat_ice_cream, -12.0),
    ('sfx_eat_pu_ball', fx_eat_ball, -12.0),
    ('sfx_gain_extra_life', fx_extra_life, -12.0),
    ('sfx_end_level', fx_end_level, -12.0),
    ('sfx_victory', fx_victory, -12.0),
]
MUSIC = [('music_menu', music_menu), ('music_play', music_play)]


def encode(wav, ogg, quality):
    subprocess.run(['sox', wav, '-C', str(quality), ogg], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', default=here, help='folder for the .ogg files (default: this folder)')
    ap.add_argument('--keep-wav', action='store_true', help='also keep the intermediate .wav files')
    ap.add_argument('--only', nargs='*', help='names to build (default: all)')
    args = ap.parse_args()
    if not shutil.which('sox'):
        sys.exit('make_sounds: sox is missing (apt-get install sox libsox-fmt-all)')
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        jobs = [(n, g, t, 3) for n, g, t in EFFECTS] + [(n, g, None, 3) for n, g in MUSIC]
        for name, gen, target, q in jobs:
            if args.only and name not in args.only:
                continue
            _noise.seed(name)  # each sound has its own noise, so --only gives the same result
            data = gen()
            if target is None:  # music: keep the exact loop length, no trimming or fades
                data = finish(data, -12.0, peak_db=-1.0, trim=False)
            else:
                data = finish(data, target)
            wav = os.path.join(args.keep_wav and args.out or tmp, name + '.wav')
            write_wav(wav, data)
            encode(wav, os.path.join(args.out, name + '.ogg'), q)
            print(f'make_sounds: {name}.ogg ({len(data) / RATE:.2f} s)')


if __name__ == '__main__':
    main()
