#!/usr/bin/env python3
"""Renders the game's sound effects and music loops into content/audio/.

Everything is synthesised from the note data beside this script:
  effects.json  one recipe per effect: layers of tones and noise with envelopes and sweeps
  songs.json    the instruments and the music loops: tempo, bars, and one line of notes per track

Music is rendered into a buffer exactly as long as its bars, and every note that rings past the
end is wrapped round to the start, so a track loops without a click at the loop point.

Needs python3 and sox (Debian packages "python3", "sox" and "libsox-fmt-base" for OGG Vorbis).
A developer runs it after changing the note data; the build never does:

    scripts/sounds/make_sounds.py              # every sound
    scripts/sounds/make_sounds.py eat menu     # only these (file names without .ogg)
"""

import json
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "content", "audio"))
VORBIS_QUALITY = "2"          # about 64 kbit/s for mono: small files, clean enough for a phone speaker
PEAK = 0.89                   # -1 dBFS
TABLE_SIZE = 2048

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


# ---- pitches -------------------------------------------------------------------------------------

def note_frequency(name):
    """'A4' -> 440.0; 'C#5', 'Bb3'."""
    letter = name[0].upper()
    rest = name[1:]
    semitone = NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + semitone
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def chord_notes(name, octave):
    """'Am' -> the frequencies of A, C and E from `octave` up; 'G7' adds the seventh."""
    root = name[0].upper()
    rest = name[1:]
    semitone = NOTE_INDEX[root]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    minor = rest.startswith("m")
    if minor:
        rest = rest[1:]
    intervals = [0, 3 if minor else 4, 7]
    if rest == "7":
        intervals.append(10)
    base = 12 * (octave + 1) + semitone
    return [440.0 * 2.0 ** ((base + i - 69) / 12.0) for i in intervals]


# ---- oscillators ---------------------------------------------------------------------------------

_tables = {}


def wavetable(wave_name, harmonics):
    """One cycle of a band-limited wave, built from `harmonics` partials."""
    key = (wave_name, harmonics)
    if key in _tables:
        return _tables[key]
    table = [0.0] * TABLE_SIZE
    for n in range(1, harmonics + 1):
        if wave_name == "sine":
            amp = 1.0 if n == 1 else 0.0
        elif wave_name == "square":
            amp = 1.0 / n if n % 2 == 1 else 0.0
        elif wave_name == "triangle":
            amp = (1.0 / (n * n)) * (1 if (n // 2) % 2 == 0 else -1) if n % 2 == 1 else 0.0
        elif wave_name == "saw":
            amp = 1.0 / n
        else:
            raise ValueError("unknown wave " + wave_name)
        if amp == 0.0:
            continue
        for i in range(TABLE_SIZE):
            table[i] += amp * math.sin(2.0 * math.pi * n * i / TABLE_SIZE)
    peak = max(abs(v) for v in table) or 1.0
    table = [v / peak for v in table]
    _tables[key] = table
    return table


def harmonics_for(frequency, wanted):
    """As many partials as stay well under the Nyquist frequency."""
    limit = max(1, int((RATE * 0.42) / max(frequency, 1.0)))
    return max(1, min(wanted, limit))


# ---- one sound event -------------------------------------------------------------------------------

def envelope(t, length, attack, decay, sustain, release):
    """Attack to 1, exponential fall towards `sustain` (time constant `decay`), release to 0 at the end."""
    # Without a decay the attack rises straight to the held level, so nothing jumps after it.
    peak = 1.0 if decay > 0 or sustain <= 0 else sustain
    if t < attack:
        level = peak * t / attack
    elif decay > 0:
        level = sustain + (1.0 - sustain) * math.exp(-(t - attack) / decay)
    else:
        level = peak
    held = length - release
    if release > 0 and t > held:
        level *= max(0.0, 1.0 - (t - held) / release)
    return level


def render_layer(layer, out, start_sample, wrap):
    """Adds one tone or noise burst to `out`; with `wrap`, samples past the end go to the start."""
    wave_name = layer.get("wave", "sine")
    duration = float(layer["dur"])
    attack = float(layer.get("attack", 0.005))
    decay = float(layer.get("decay", 0.0))
    sustain = float(layer.get("sustain", 1.0 if layer.get("decay") is None else 0.0))
    release = float(layer.get("release", 0.01))
    gain = float(layer.get("gain", 0.5))
    length = duration + release
    count = int(length * RATE)
    size = len(out)

    freq = layer.get("freq", 440.0)
    if isinstance(freq, str):
        freq = note_frequency(freq)
    if isinstance(freq, list):
        f0, f1 = [note_frequency(f) if isinstance(f, str) else float(f) for f in freq]
    else:
        f0 = f1 = float(freq)
    sweep_time = float(layer.get("sweep", duration))
    vibrato_rate, vibrato_depth = layer.get("vibrato", [0.0, 0.0])
    vibrato_delay = float(layer.get("vibrato_delay", 0.0))

    if wave_name == "noise":
        rng = random.Random(layer.get("seed", 7))
        lowpass = layer.get("lowpass")
        highpass = layer.get("highpass")
        lp_state = 0.0
        hp_state = 0.0
        hp_prev = 0.0
        for i in range(count):
            t = i / RATE
            x = rng.uniform(-1.0, 1.0)
            if lowpass is not None:
                cutoff = lowpass if not isinstance(lowpass, list) else \
                    lowpass[0] * (lowpass[1] / lowpass[0]) ** min(1.0, t / duration)
                a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
                lp_state += a * (x - lp_state)
                x = lp_state
            if highpass is not None:
                a = math.exp(-2.0 * math.pi * highpass / RATE)
                hp_state = a * (hp_state + x - hp_prev)
                hp_prev = x
                x = hp_state
            value = x * gain * envelope(t, length, attack, decay, sustain, release)
            index = start_sample + i
            if wrap:
                index %= size
            elif index >= size:
                break
            out[index] += value
        return

    table = wavetable(wave_name, harmonics_for(max(f0, f1), int(layer.get("harmonics", 12))))
    phase = float(layer.get("phase", 0.0))
    for i in range(count):
        t = i / RATE
        if f0 != f1:
            progress = min(1.0, t / sweep_time) if sweep_time > 0 else 1.0
            frequency = f0 * (f1 / f0) ** progress
        else:
            frequency = f0
        if vibrato_depth and t > vibrato_delay:
            frequency *= 2.0 ** (vibrato_depth * math.sin(2.0 * math.pi * vibrato_rate * t) / 12.0)
        phase += frequency / RATE
        phase -= math.floor(phase)
        value = table[int(phase * TABLE_SIZE) % TABLE_SIZE] * gain * envelope(t, length, attack, decay, sustain, release)
        index = start_sample + i
        if wrap:
            index %= size
        elif index >= size:
            break
        out[index] += value


# ---- effects ---------------------------------------------------------------------------------------

def expand_layers(recipe):
    """An effect's layers; a layer with "notes" becomes one layer per note, "step" seconds apart."""
    layers = []
    for layer in recipe["layers"]:
        if "notes" in layer:
            for i, note in enumerate(layer["notes"]):
                single = dict(layer)
                del single["notes"]
                single["freq"] = note
                single["at"] = float(layer.get("at", 0.0)) + i * float(layer["step"])
                layers.append(single)
        else:
            layers.append(layer)
    return layers


def render_effect(recipe):
    layers = expand_layers(recipe)
    end = max(float(l.get("at", 0.0)) + float(l["dur"]) + float(l.get("release", 0.01)) for l in layers)
    out = [0.0] * (int(end * RATE) + 1)
    for layer in layers:
        render_layer(layer, out, int(float(layer.get("at", 0.0)) * RATE), wrap=False)
    # Ends that start and stop at silence: no click as a one-shot begins or is cut.
    ramp = int(0.003 * RATE)
    for i in range(min(ramp, len(out))):
        out[i] *= i / ramp
        out[-1 - i] *= i / ramp
    return out


# ---- music -----------------------------------------------------------------------------------------

def parse_duration(text, beat_seconds):
    """'4' a quarter note, '8.' a dotted eighth, '2' a half; in seconds at the song's tempo."""
    dotted = text.endswith(".")
    if dotted:
        text = text[:-1]
    whole = 4.0 * beat_seconds
    seconds = whole / float(text)
    return seconds * 1.5 if dotted else seconds


def expand_repeats(line):
    """'[C5/8 E5/8]x2' -> 'C5/8 E5/8 C5/8 E5/8' (innermost groups first); '|' marks bars and is dropped."""
    group = re.compile(r"\[([^\[\]]*)\]x(\d+)")
    while True:
        expanded = group.sub(lambda m: " ".join([m.group(1)] * int(m.group(2))), line)
        if expanded == line:
            return line.replace("|", " ")
        line = expanded


def parse_line(line, beat_seconds):
    """'C5/8 R/8 E5/4 C5+E5/2' -> [(start, seconds, [names])], and the line's length."""
    events = []
    position = 0.0
    for token in expand_repeats(line).split():
        names, _, duration = token.partition("/")
        seconds = parse_duration(duration, beat_seconds)
        if names != "R":
            events.append((position, seconds, names.split("+")))
        position += seconds
    return events, position


DRUMS = {
    "K": [{"wave": "sine", "freq": [150, 42], "sweep": 0.12, "dur": 0.16, "attack": 0.001, "decay": 0.12, "release": 0.03, "gain": 0.9},
          {"wave": "noise", "lowpass": 2500, "dur": 0.01, "attack": 0.0005, "decay": 0.006, "release": 0.005, "gain": 0.25}],
    "S": [{"wave": "noise", "highpass": 900, "lowpass": 8000, "dur": 0.14, "attack": 0.001, "decay": 0.06, "release": 0.04, "gain": 0.55},
          {"wave": "triangle", "freq": [230, 170], "dur": 0.08, "attack": 0.001, "decay": 0.04, "release": 0.02, "gain": 0.35}],
    "H": [{"wave": "noise", "highpass": 7000, "dur": 0.03, "attack": 0.0005, "decay": 0.012, "release": 0.01, "gain": 0.22}],
    "O": [{"wave": "noise", "highpass": 6000, "dur": 0.16, "attack": 0.001, "decay": 0.08, "release": 0.05, "gain": 0.2}],
    "C": [{"wave": "noise", "highpass": 4000, "dur": 0.8, "attack": 0.001, "decay": 0.35, "release": 0.2, "gain": 0.22}],
}


def arpeggio(chord, pattern_length):
    """Chord tones up and down: root, third, fifth, octave, fifth, third, ..."""
    tones = list(chord) + [chord[0] * 2.0]
    cycle = tones + tones[-2:0:-1]
    return [cycle[i % len(cycle)] for i in range(pattern_length)]


def render_song(song, instruments):
    beat = 60.0 / float(song["bpm"])
    bar = beat * float(song.get("beats_per_bar", 4))
    length = bar * int(song["bars"])
    out = [0.0] * int(round(length * RATE))

    for track in song["tracks"]:
        gain = float(track.get("gain", 0.3))
        if "drums" in track:
            events, total = parse_line(track["drums"], beat)
            check_length(song, track, total, length)
            for start, _, names in events:
                for name in names:
                    for layer in DRUMS[name]:
                        scaled = dict(layer, gain=layer["gain"] * gain)
                        render_layer(scaled, out, int(start * RATE), wrap=True)
            continue

        instrument = instruments[track["instrument"]]
        octave = int(track.get("octave", 4))
        if "chords" in track:
            events, total = parse_line(track["chords"], beat)
            check_length(song, track, total, length)
            style = track.get("style", "pad")
            for start, seconds, names in events:
                chord = chord_notes(names[0], octave)
                if style == "pad":
                    for frequency in chord:
                        play(instrument, frequency, start, seconds, gain / len(chord), out)
                else:
                    step = parse_duration(style[len("arp"):], beat)   # "arp8": eighth notes
                    count = max(1, int(round(seconds / step)))
                    for i, frequency in enumerate(arpeggio(chord, count)):
                        play(instrument, frequency, start + i * step, step, gain, out)
            continue

        events, total = parse_line(track["notes"], beat)
        check_length(song, track, total, length)
        transpose = 2.0 ** (int(track.get("transpose", 0)) / 12.0)
        for start, seconds, names in events:
            for name in names:
                play(instrument, note_frequency(name) * transpose, start, seconds, gain, out)
    return out


def play(instrument, frequency, start, seconds, gain, out):
    layer = dict(instrument)
    layer["freq"] = frequency
    layer["dur"] = max(0.01, seconds * float(instrument.get("legato", 0.9)))
    layer["gain"] = gain * float(instrument.get("gain", 1.0))
    render_layer(layer, out, int(start * RATE), wrap=True)
    detune = instrument.get("detune")
    if detune:
        # A second voice a few cents off, for width.
        layer["freq"] = frequency * 2.0 ** (float(detune) / 1200.0)
        layer["phase"] = 0.37
        render_layer(layer, out, int(start * RATE), wrap=True)


def check_length(song, track, total, length):
    if abs(total - length) > 1e-6:
        name = track.get("instrument", "drums")
        raise SystemExit("%s: the %s line lasts %.3f s, the song %.3f s" % (song["file"], name, total, length))


# ---- output ----------------------------------------------------------------------------------------

def finish(samples):
    """Gentle saturation then normalising to the peak level."""
    drive = 1.3
    shaped = [math.tanh(drive * v) for v in samples]
    peak = max(abs(v) for v in shaped) or 1.0
    return [v * PEAK / peak for v in shaped]


def write_ogg(samples, path):
    handle, wav_path = tempfile.mkstemp(suffix=".wav")
    os.close(handle)
    try:
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
        subprocess.run(["sox", "-D", wav_path, "-C", VORBIS_QUALITY, path], check=True)
    finally:
        os.remove(wav_path)


def main(argv):
    if shutil.which("sox") is None:
        raise SystemExit("sox is needed: apt-get install sox libsox-fmt-base")
    with open(os.path.join(HERE, "effects.json")) as f:
        effects = json.load(f)
    with open(os.path.join(HERE, "songs.json")) as f:
        music = json.load(f)
    wanted = set(argv)
    os.makedirs(OUT_DIR, exist_ok=True)

    for name, recipe in effects.items():
        if wanted and name not in wanted:
            continue
        write_ogg(finish(render_effect(recipe)), os.path.join(OUT_DIR, name + ".ogg"))
        print("effect", name)
    for song in music["songs"]:
        if wanted and song["file"] not in wanted:
            continue
        write_ogg(finish(render_song(song, music["instruments"])), os.path.join(OUT_DIR, song["file"] + ".ogg"))
        print("music", song["file"])


if __name__ == "__main__":
    main(sys.argv[1:])
