#!/usr/bin/env python3
"""Composes the songs of the game service's music folder and the loop of its
test radio stream: each piece is written out note by note from its chord
progression, synthesised here into a WAV file, given room and stereo width by
sox and encoded to MP3 by lame. The same arguments always give the same notes.

usage: compose.py --out MUSIC_DIR --radio LOOP_FILE [--sox sox] [--lame lame] [--list]

MUSIC_DIR receives one "Artist~Title.mp3" per song and _playlist.html, one
line "Artist~Title.mp3" per song; LOOP_FILE is a constant-bitrate MP3 without
an information frame, so that repeating it byte by byte gives one unbroken
stream.
"""
import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
import wave
from array import array

RATE = 22050
TAIL_SECONDS = 1.6   # the closing chord after the last bar
TABLE_SIZE = 4096

MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
}

# Harmonic amplitudes of the wave-table voices.
TIMBRES = {
    "bell": [1.0, 0.0, 0.45, 0.0, 0.25, 0.12, 0.0, 0.06],
    "reed": [1.0, 0.05, 0.4, 0.03, 0.22, 0.02, 0.12],
    "flute": [1.0, 0.18, 0.05],
    "keys": [1.0, 0.55, 0.3, 0.18, 0.1, 0.06],
    "organ": [1.0, 0.7, 0.0, 0.5, 0.0, 0.0, 0.0, 0.3],
    "soft": [1.0, 0.1],
}


class Song:
    def __init__(self, artist, title, seed, bpm, meter, root, mode, progression,
                 lead, drums, feel="straight", pad="soft", bass="keys"):
        self.artist = artist
        self.title = title
        self.seed = seed
        self.bpm = bpm
        self.meter = meter
        self.root = root
        self.mode = mode
        self.progression = progression
        self.lead = lead
        self.drums = drums
        self.feel = feel
        self.pad = pad
        self.bass = bass

    @property
    def file_name(self):
        return f"{self.artist}~{self.title}.mp3"


# Every piece runs 14 to 19 seconds with its closing chord.
SONGS = [
    Song("Morvane_Ensemble", "Harbour_Lights", 11, 116, 4, 60, "major",
         [1, 5, 6, 4, 1, 5, 4, 1], "pluck", "pop"),
    Song("Lantern_Quartet", "Seven_Card_Waltz", 23, 150, 3, 62, "minor",
         [1, 4, 7, 3, 6, 2, 5, 5, 1, 4, 5, 1], "flute", "waltz", pad="reed"),
    Song("The_Discard_Pile", "Blue_Stock", 37, 112, 4, 57, "dorian",
         [1, 1, 4, 1, 5, 4, 1, 1], "reed", "shuffle", feel="swing", bass="organ"),
    Song("Northwind_Trio", "Amber_Evening", 41, 110, 4, 55, "major",
         [1, 6, 2, 5, 1, 4, 5, 1], "keys", "brush"),
    Song("Lantern_Quartet", "Rummy_Rag", 53, 132, 4, 65, "major",
         [1, 4, 2, 5, 1, 4, 5, 1], "keys", "march", feel="swing"),
    Song("Morvane_Ensemble", "Quiet_Table", 67, 72, 4, 64, "minor",
         [1, 6, 4, 5], "bell", "none", pad="organ"),
    Song("Northwind_Trio", "Last_Meld", 79, 124, 4, 62, "mixolydian",
         [1, 7, 4, 1, 1, 7, 5, 1], "pluck", "pop", bass="organ"),
]

RADIO = Song("Morvane_Test_Radio", "Station_Loop", 97, 120, 4, 60, "major",
             [1, 6, 4, 5], "bell", "pop")


def midi_freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def wave_table(harmonics):
    table = [0.0] * TABLE_SIZE
    for h, amp in enumerate(harmonics, start=1):
        if amp == 0.0:
            continue
        step = 2.0 * math.pi * h / TABLE_SIZE
        for i in range(TABLE_SIZE):
            table[i] += amp * math.sin(step * i)
    peak = max(abs(x) for x in table)
    return [x / peak for x in table]


TABLES = {name: wave_table(h) for name, h in TIMBRES.items()}


def table_voice(name, freq, seconds, attack=0.01, decay=1.2, release=0.05):
    """A wave-table note: linear attack, exponential decay, short release."""
    table = TABLES[name]
    n = max(1, int(seconds * RATE))
    step = freq * TABLE_SIZE / RATE
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    k = 1.0 / (decay * RATE)
    mask = TABLE_SIZE - 1
    out = [table[int(i * step) & mask] * math.exp(-i * k) for i in range(n)]
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(r, n)):
        out[n - 1 - i] *= i / r
    return out


def pluck(freq, seconds, rng, brightness=0.5):
    """Karplus-Strong string: a burst of noise circulating through a damped delay."""
    n = max(1, int(seconds * RATE))
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    out = [0.0] * n
    damp = 0.996
    mix = 0.5 + 0.5 * brightness
    prev = 0.0
    for i in range(n):
        j = i % period
        current = line[j]
        out[i] = current
        line[j] = damp * (mix * current + (1.0 - mix) * prev)
        prev = current
    r = min(n, int(0.03 * RATE))
    for i in range(r):
        out[n - 1 - i] *= i / r
    return out


def kick():
    n = int(0.22 * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 45.0 + 85.0 * math.exp(-t * 30.0)
        phase += 2.0 * math.pi * freq / RATE
        out.append(math.sin(phase) * math.exp(-t * 14.0))
    return out


def noise_hit(rng, seconds, decay, tone=0.0, tone_freq=190.0):
    n = int(seconds * RATE)
    out = []
    prev = 0.0
    for i in range(n):
        t = i / RATE
        white = rng.uniform(-1.0, 1.0)
        bright = white - prev
        prev = white
        body = tone * math.sin(2.0 * math.pi * tone_freq * t)
        out.append((bright * 0.6 + body) * math.exp(-t * decay))
    return out


class Mix:
    def __init__(self, seconds, wrap=False):
        self.buffer = [0.0] * int(seconds * RATE)
        self.wrap = wrap

    def add(self, start_seconds, samples, gain):
        buf = self.buffer
        size = len(buf)
        start = int(start_seconds * RATE)
        if self.wrap:
            for i, x in enumerate(samples):
                buf[(start + i) % size] += gain * x
        else:
            end = min(size, start + len(samples))
            for i in range(start, end):
                buf[i] += gain * samples[i - start]


def scale_note(song, degree, octave=0):
    """MIDI note of a scale degree (1-based, may run past 7 or below 1)."""
    steps = MODES[song.mode]
    d = degree - 1
    return song.root + 12 * (octave + d // 7) + steps[d % 7]


def chord_degrees(degree):
    return [degree, degree + 2, degree + 4]


RHYTHMS = {
    4: [[1, 1, 1, 1], [1.5, 0.5, 1, 1], [2, 1, 1], [1, 0.5, 0.5, 2], [0.5, 0.5, 1, 0.5, 0.5, 1],
        [1, 1, 2], [3, 1]],
    3: [[1, 1, 1], [2, 1], [1.5, 0.5, 1], [1, 0.5, 0.5, 1], [3]],
}


def phrase(song, rng, chords, start_degree):
    """One melodic phrase over `chords`: chord tones on strong beats, steps between."""
    notes = []
    degree = start_degree
    for bar, chord in enumerate(chords):
        rhythm = rng.choice(RHYTHMS[song.meter])
        if bar == len(chords) - 1:
            rhythm = [song.meter] if rng.random() < 0.5 else [song.meter - 1, 1]
        beat = 0.0
        tones = chord_degrees(chord)
        for length in rhythm:
            strong = beat == int(beat) and int(beat) % (2 if song.meter == 4 else 3) == 0
            if strong:
                candidates = []
                for t in tones:
                    for octave_shift in (-7, 0, 7):
                        candidates.append(t + octave_shift)
                candidates = [c for c in candidates if 1 <= c <= 12]
                degree = min(candidates, key=lambda c: (abs(c - degree), rng.random()))
            else:
                move = rng.choice([-2, -1, -1, 1, 1, 2, 0])
                degree = min(12, max(1, degree + move))
            notes.append((bar, beat, length, degree))
            beat += length
    return notes


def melody(song, rng):
    """The tune in phrases of four bars. The first phrase comes back wherever
    its chords do (except as the third phrase, the contrast); in a piece of
    three phrases the second repeats the first with a new last bar; every
    other phrase is new over its own chords."""
    bars = len(song.progression)
    groups = [song.progression[i:i + 4] for i in range(0, bars, 4)]
    a = phrase(song, rng, groups[0], 5)
    pieces = []
    for index, group in enumerate(groups):
        if index == 0:
            notes = a
        elif group == groups[0] and index != 2:
            notes = a
        elif index == 1 and len(groups) > 2:
            notes = [n for n in a if n[0] < 3] + [n for n in phrase(song, rng, group, a[-1][3]) if n[0] == 3]
        else:
            notes = phrase(song, rng, group, a[-1][3])
        pieces.extend((bar + 4 * index, beat, length, degree) for bar, beat, length, degree in notes)
    # The tune comes home to the key note.
    last_bar, last_beat, last_length, _ = pieces[-1]
    pieces[-1] = (last_bar, last_beat, last_length, 8 if pieces[-1][3] > 5 else 1)
    return pieces


def swing(song, beat):
    if song.feel == "swing" and beat % 1.0 == 0.5:
        return beat + 1.0 / 6.0
    return beat


def render(song, loop=False):
    rng = random.Random(song.seed)
    beat_seconds = 60.0 / song.bpm
    bar_seconds = beat_seconds * song.meter
    bars = len(song.progression)
    tail = 0.0 if loop else TAIL_SECONDS
    mix = Mix(bars * bar_seconds + tail, wrap=loop)

    def at(bar, beat):
        return bar * bar_seconds + swing(song, beat) * beat_seconds

    for bar, beat, length, degree in melody(song, rng):
        freq = midi_freq(scale_note(song, degree, 1))
        seconds = length * beat_seconds * 0.95
        if song.lead == "pluck":
            samples = pluck(freq, seconds + 0.3, rng, 0.6)
        elif song.lead == "flute":
            samples = table_voice("flute", freq, seconds, attack=0.05, decay=2.5, release=0.08)
        elif song.lead == "reed":
            samples = table_voice("reed", freq, seconds, attack=0.03, decay=1.8, release=0.06)
        elif song.lead == "bell":
            samples = table_voice("bell", freq, seconds + 0.6, attack=0.004, decay=0.45)
        else:
            samples = table_voice("keys", freq, seconds + 0.2, attack=0.005, decay=0.6)
        mix.add(at(bar, beat), samples, 0.32)

    for bar, degree in enumerate(song.progression):
        tones = [scale_note(song, d, 0) for d in chord_degrees(degree)]
        for tone in tones:
            samples = table_voice(song.pad, midi_freq(tone), bar_seconds, attack=0.12,
                                  decay=3.0, release=0.15)
            mix.add(at(bar, 0), samples, 0.07)
        root = scale_note(song, degree, -1)
        fifth = scale_note(song, degree + 4, -2)
        if song.meter == 3:
            pattern = [(0, root, 1), (1, fifth + 12, 0.8), (2, fifth + 12, 0.8)]
        elif song.drums == "march":
            pattern = [(0, root, 1), (1, fifth + 12, 0.9), (2, root, 1), (3, fifth + 12, 0.9)]
        elif song.drums == "shuffle":
            third = scale_note(song, degree + 2, -1)
            pattern = [(0, root, 1), (1, third, 1), (2, fifth + 12, 1), (3, third, 1)]
        else:
            pattern = [(0, root, 2), (2, fifth + 12, 1.5), (3.5, root, 0.5)]
        for beat, note, length in pattern:
            samples = table_voice(song.bass, midi_freq(note), length * beat_seconds * 0.9,
                                  attack=0.005, decay=0.5)
            mix.add(at(bar, beat), samples, 0.3)

    if not loop:
        final = scale_note(song, 1, 0)
        for degree in (1, 3, 5, 8):
            samples = table_voice("keys", midi_freq(scale_note(song, degree, 0)),
                                  TAIL_SECONDS, attack=0.01, decay=0.5)
            mix.add(bars * bar_seconds, samples, 0.12)
        samples = table_voice(song.bass, midi_freq(final - 12), TAIL_SECONDS, decay=0.5)
        mix.add(bars * bar_seconds, samples, 0.3)

    kick_hit = kick()
    snare_hit = noise_hit(rng, 0.18, 22.0, tone=0.5)
    hat_hit = noise_hit(rng, 0.05, 70.0)
    brush_hit = noise_hit(rng, 0.25, 12.0)
    for bar in range(bars):
        if song.drums == "none":
            continue
        for beat in range(song.meter):
            if song.drums == "waltz":
                if beat == 0:
                    mix.add(at(bar, 0), kick_hit, 0.55)
                else:
                    mix.add(at(bar, beat), hat_hit, 0.18)
                continue
            if song.drums == "brush":
                mix.add(at(bar, beat), brush_hit, 0.06 if beat % 2 == 0 else 0.1)
                if beat == 0:
                    mix.add(at(bar, 0), kick_hit, 0.35)
                continue
            if beat % 2 == 0 or song.drums == "march":
                mix.add(at(bar, beat), kick_hit, 0.55)
            if beat % 2 == 1:
                mix.add(at(bar, beat), snare_hit, 0.3)
            mix.add(at(bar, beat), hat_hit, 0.14)
            mix.add(at(bar, beat + 0.5), hat_hit, 0.09)
    return mix.buffer


def write_wav(path, samples):
    peak = max(1e-9, max(abs(x) for x in samples))
    scale = 0.89 * 32767 / peak
    data = array("h", (int(x * scale) for x in samples))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.stderr.write(f"{' '.join(command)} failed:\n{result.stderr.decode(errors='replace')}")
        sys.exit(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out")
    parser.add_argument("--radio")
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--lame", default="lame")
    parser.add_argument("--list", action="store_true", help="only print the song file names")
    args = parser.parse_args()
    if args.list:
        print(";".join(song.file_name for song in SONGS))
        return
    if not args.out or not args.radio:
        parser.error("--out and --radio are needed")

    os.makedirs(args.out, exist_ok=True)
    os.makedirs(os.path.dirname(os.path.abspath(args.radio)), exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="morvane-music-") as work:
        for song in SONGS:
            dry = os.path.join(work, "dry.wav")
            wet = os.path.join(work, "wet.wav")
            write_wav(dry, render(song))
            run([args.sox, "-q", dry, "-r", "44100", wet, "remix", "1", "1", "reverb", "35", "50",
                 "70", "100", "10", "2", "gain", "-n", "-1"])
            target = os.path.join(args.out, song.file_name)
            run([args.lame, "--quiet", "--cbr", "-b", "128", "-q", "2", wet, target + ".part"])
            os.replace(target + ".part", target)

        dry = os.path.join(work, "radio.wav")
        wet = os.path.join(work, "radio-wet.wav")
        write_wav(dry, render(RADIO, loop=True))
        run([args.sox, "-q", dry, "-r", "44100", wet, "remix", "1", "1", "gain", "-n", "-1"])
        run([args.lame, "--quiet", "--cbr", "-b", "128", "-t", "--nores", wet, args.radio + ".part"])
        os.replace(args.radio + ".part", args.radio)

    # Written last: a playlist names only songs that are complete.
    playlist = os.path.join(args.out, "_playlist.html")
    with open(playlist + ".part", "w", encoding="utf-8", newline="") as out:
        out.write("\n".join(song.file_name for song in SONGS))
    os.replace(playlist + ".part", playlist)


if __name__ == "__main__":
    main()
