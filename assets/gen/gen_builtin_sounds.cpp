/*
 * Synthesises the game's built-in sound effects as mono WAV data, writes one MIDI song, and paints
 * the animated cursor strips. Synth is a float buffer at kRate samples per second. Tone and Noise
 * add enveloped signals into it at chosen start times, and Finish returns a copy scaled down if it
 * would clip. The per-sound helpers each build one Synth, layer calls on it, then pass Finish() to
 * EncodeWav. MidiSong builds its bytes directly, and MakeSounds and MakeCursors hand every result
 * to the ResourceSet.
 */
#include "gen/builtin.h"

#include "gen/art.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

#include <vector>

namespace assetgen {

namespace {

// Sample rate shared by every Synth buffer and every EncodeWav call, so sample index i sits at
// time i / 22050 seconds.
constexpr int kRate = 22050;

// Additive mono mixer: each Tone or Noise call adds into samples_ rather than overwriting, so
// calls can overlap in time and their order does not matter.
class Synth {
public:
    // The buffer length is fixed here, so sound that would run past it is dropped. For example,
    // 1.1 seconds gives 24255 zeroed samples.
    explicit Synth(qreal seconds) : samples_(static_cast<int>(seconds * kRate), 0.0f) {}

    enum Wave { Sine, Square, Saw, Bell };

    // Phase is accumulated per sample instead of computed as f*t, so a sliding frequency changes
    // pitch smoothly without phase jumps. A slideTo of 0 or below means a fixed pitch.
    void Tone(qreal start, qreal length, qreal freq, qreal volume, Wave wave, qreal attack = 0.01, qreal release = 0.08,
              qreal slideTo = 0) {
        const int first = static_cast<int>(start * kRate);
        const int count = static_cast<int>(length * kRate);
        qreal phase = 0;
        // Writing stops at the buffer end, so a tone longer than the buffer is cut rather than
        // overrunning.
        for (int i = 0; i < count && first + i < samples_.size(); ++i) {
            const qreal t = i / static_cast<qreal>(kRate);
            // Linear glide from freq at t=0 to slideTo at t=length. For example, 300 to 900 Hz
            // over 0.3 s is 600 Hz at t=0.15.
            const qreal f = slideTo > 0 ? freq + (slideTo - freq) * t / length : freq;
            phase += 2 * M_PI * f / kRate;
            qreal v = 0;
            switch (wave) {
            case Sine: v = std::sin(phase); break;
            // Square is taken from the sign of the sine, at a fixed ±0.6 amplitude.
            case Square: v = std::sin(phase) > 0 ? 0.6 : -0.6; break;
            case Saw: {
                // A few harmonics give a brassy tone without aliasing.
                for (int k = 1; k <= 6; ++k) v += std::sin(phase * k) / k;
                v *= 0.55;
                break;
            }
            // Bell adds two inharmonic partials that decay faster than the fundamental, which
            // gives a struck rather than sustained timbre.
            case Bell: v = std::sin(phase) + 0.4 * std::sin(phase * 2.76) * std::exp(-t * 6) + 0.2 * std::sin(phase * 5.4) * std::exp(-t * 10); break;
            }
            qreal env = 1;
            // Linear fade-in over attack seconds, then a linear fade-out over the last release
            // seconds. For length 0.2 and release 0.03, t=0.185 gives env 0.5.
            if (t < attack) env = t / attack;
            if (t > length - release) env *= std::max<qreal>(0, (length - t) / release);
            // Bell also decays exponentially over the whole note, on top of attack and release.
            if (wave == Bell) env *= std::exp(-t * 3.5);
            samples_[first + i] += static_cast<float>(v * env * volume);
        }
    }

    // Filtered noise: low cut-off for thuds, high for clicks and rustle.
    void Noise(qreal start, qreal length, qreal volume, qreal brightness, quint32 seed, qreal decay = 30) {
        // A fixed seed makes every generated asset byte-identical from run to run.
        QRandomGenerator rng(seed);
        const int first = static_cast<int>(start * kRate);
        const int count = static_cast<int>(length * kRate);
        qreal low = 0;
        for (int i = 0; i < count && first + i < samples_.size(); ++i) {
            const qreal white = rng.bounded(2.0) - 1.0;
            // One-pole low-pass filter: brightness 1 passes white noise through, and small values
            // such as 0.05 keep only the low rumble.
            low += (white - low) * brightness;
            const qreal t = i / static_cast<qreal>(kRate);
            // Rises over the first 1/800 s (about 1.25 ms) to avoid a click, then decays as
            // exp(-t*decay).
            const qreal env = std::min<qreal>(1, t * 800) * std::exp(-t * decay);
            samples_[first + i] += static_cast<float>(low * env * volume);
        }
    }

    // Normalises only when the peak exceeds 0.95, so quiet sounds keep their level. A peak of 1.9
    // is scaled by 0.5. The 0.001 floor keeps the division away from zero on a silent buffer.
    QVector<float> Finish() {
        float peak = 0.001f;
        for (float s : samples_) peak = std::max(peak, std::abs(s));
        QVector<float> out = samples_;
        if (peak > 0.95f)
            for (float& s : out) s *= 0.95f / peak;
        return out;
    }

private:
    QVector<float> samples_;
};

// Equal-tempered pitch with MIDI 69 at 440 Hz: Note(81) is 880 and Note(57) is 220.
qreal Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Card riffle: 36 short bright clicks whose spacing shrinks from 28 ms to 17.5 ms, so they speed
// up, then one dull thud.
QByteArray Shuffle() {
    Synth s(1.1);
    qreal t = 0.02;
    for (int i = 0; i < 36; ++i) {
        s.Noise(t, 0.03, 0.5, 0.6, static_cast<quint32>(i + 1), 120);
        // The clicks finish near t=0.839, so the thud at 0.869 plus 0.15 ends at 1.019, inside the
        // 1.1 s buffer.
        t += 0.028 - i * 0.0003;
    }
    s.Noise(t + 0.03, 0.15, 0.9, 0.08, 99, 25);
    return EncodeWav(s.Finish(), kRate);
}

// A short bright tap layered over a longer low thud.
QByteArray CardLaid() {
    Synth s(0.2);
    s.Noise(0.0, 0.06, 0.7, 0.5, 7, 60);
    s.Noise(0.01, 0.18, 0.9, 0.05, 8, 30);
    return EncodeWav(s.Finish(), kRate);
}

// Each pair is a MIDI key and a length in beats. A key of 0 or below is a rest that still advances
// time. The buffer is the sum of the lengths times beat, plus tail; for example, {{67,1},{60,2}}
// at 0.22 with tail 0.1 gives 0.76 s.
QByteArray Melody(const std::vector<std::pair<int, qreal>>& notes, qreal beat, Synth::Wave wave, qreal tail, bool chord) {
    qreal total = tail;
    for (const auto& n : notes) total += n.second * beat;
    Synth s(total);
    qreal t = 0;
    for (const auto& n : notes) {
        const qreal len = n.second * beat;
        if (n.first > 0) {
            // Notes overlap the next one slightly (Bell rings 0.3 s longer), and any spill past
            // the buffer is cut by Tone.
            s.Tone(t, len + (wave == Synth::Bell ? 0.3 : 0.02), Note(n.first), 0.5, wave, 0.01, 0.06);
            // With chord set, the same note an octave lower is added at half volume.
            if (chord) s.Tone(t, len, Note(n.first - 12), 0.25, wave, 0.01, 0.06);
        }
        t += len;
    }
    return EncodeWav(s.Finish(), kRate);
}

// A pitched blip whose release covers 80% of its length, so it is mostly decay, plus a 10 ms noise
// click at the start.
QByteArray Tick(qreal freq, qreal length, qreal volume) {
    Synth s(length + 0.02);
    s.Tone(0, length, freq, volume, Synth::Sine, 0.002, length * 0.8);
    s.Noise(0, 0.01, 0.4, 0.7, 3, 300);
    return EncodeWav(s.Finish(), kRate);
}

QByteArray Whoosh() {
    Synth s(0.35);
    s.Noise(0, 0.35, 0.8, 0.15, 11, 8);
    // A quiet sine rising from 300 to 900 Hz under long-decaying noise.
    s.Tone(0, 0.3, 300, 0.15, Synth::Sine, 0.05, 0.2, 900);
    return EncodeWav(s.Finish(), kRate);
}

// Each pair of square tones is detuned by a few hertz (150/143 and 120/114), so they beat at about
// 7 and 6 Hz for a rough, harsh sound.
QByteArray Buzzer() {
    Synth s(0.45);
    s.Tone(0, 0.2, 150, 0.5, Synth::Square, 0.005, 0.03);
    s.Tone(0, 0.2, 143, 0.4, Synth::Square, 0.005, 0.03);
    s.Tone(0.23, 0.2, 120, 0.5, Synth::Square, 0.005, 0.05);
    s.Tone(0.23, 0.2, 114, 0.4, Synth::Square, 0.005, 0.05);
    return EncodeWav(s.Finish(), kRate);
}

// A waltz of our own in A minor, 32 bars of 3/4 with melody, bass and chords.
QByteArray MidiSong() {
    // Events are collected unsorted with absolute tick times. They are sorted later and turned
    // into delta times.
    struct Ev { int tick; QByteArray bytes; };
    std::vector<Ev> events;
    // Ticks per quarter note. This must match the division in the file header written at the end.
    const int q = 480;
    auto message = [](int status, int key, int velocity) {
        QByteArray bytes;
        bytes.append(static_cast<char>(status));
        bytes.append(static_cast<char>(key));
        bytes.append(static_cast<char>(velocity));
        return bytes;
    };
    // Adds a note-on and a note-off. The off comes 10 ticks early so that a repeated key gets a
    // gap before it sounds again.
    auto note = [&events, &message](int tick, int channel, int key, int length, int velocity) {
        events.push_back({tick, message(0x90 | channel, key, velocity)});
        events.push_back({tick + length - 10, message(0x80 | channel, key, 0)});
    };
    // One row per bar: up to three (key, beats) pairs, where a zero beat count ends the bar early.
    // The beats in a row add up to the three beats of the bar.
    const int melody[16][6] = {
        {69, 2, 72, 1, 0, 0}, {76, 2, 74, 1, 0, 0}, {72, 1, 71, 1, 69, 1}, {71, 3, 0, 0, 0, 0},
        {67, 2, 71, 1, 0, 0}, {74, 2, 72, 1, 0, 0}, {71, 1, 69, 1, 68, 1}, {69, 3, 0, 0, 0, 0},
        {76, 2, 77, 1, 0, 0}, {76, 1, 74, 1, 72, 1}, {74, 2, 76, 1, 0, 0}, {72, 3, 0, 0, 0, 0},
        {69, 1, 71, 1, 72, 1}, {74, 1, 76, 1, 77, 1}, {76, 1, 74, 1, 71, 1}, {69, 3, 0, 0, 0, 0}};
    const int roots[16] = {45, 45, 45, 40, 43, 43, 40, 45, 48, 41, 43, 48, 45, 50, 40, 45};
    const int chords[16][3] = {{57, 60, 64}, {57, 60, 64}, {57, 60, 64}, {56, 59, 64}, {55, 59, 62}, {55, 59, 62},
                               {56, 59, 64}, {57, 60, 64}, {55, 60, 64}, {57, 60, 65}, {55, 59, 62}, {55, 60, 64},
                               {57, 60, 64}, {57, 62, 65}, {56, 59, 64}, {57, 60, 64}};
    // The 16 bars are played twice, and the second pass lifts the melody an octave. Bar n of pass
    // p starts at (p*16+n)*1440 ticks.
    for (int pass = 0; pass < 2; ++pass) {
        for (int bar = 0; bar < 16; ++bar) {
            const int barTick = (pass * 16 + bar) * 3 * q;
            int t = barTick;
            for (int k = 0; k < 3; ++k) {
                const int key = melody[bar][2 * k], beats = melody[bar][2 * k + 1];
                if (beats == 0) break;
                note(t, 0, key + (pass == 1 ? 12 : 0), beats * q, 96);
                t += beats * q;
            }
            // Bass root on beat 1 on channel 1, then the three-note chord on beats 2 and 3 on
            // channel 2.
            note(barTick, 1, roots[bar], q, 80);
            for (int beat = 1; beat < 3; ++beat)
                for (int c : chords[bar]) note(barTick + beat * q, 2, c, q, 52);
        }
    }
    // A stable sort keeps events that share a tick in insertion order, so the output is the same
    // on every run.
    std::stable_sort(events.begin(), events.end(), [](const Ev& a, const Ev& b) { return a.tick < b.tick; });
    QByteArray track;
    // MIDI variable-length quantity: 7 bits per byte, most significant group first, with the high
    // bit set on all but the last byte. For example, 480 is written as 0x83 0x60. Four bytes hold
    // values up to 28 bits.
    auto varLen = [&track](quint32 v) {
        quint8 buf[4];
        int n = 0;
        buf[n++] = v & 0x7F;
        while (v >>= 7) buf[n++] = static_cast<quint8>((v & 0x7F) | 0x80);
        while (n) track.append(static_cast<char>(buf[--n]));
    };
    const QByteArray header[] = {
        QByteArray::fromHex("FF510307A120"),  // tempo: 500000 us per quarter
        QByteArray::fromHex("FF580403021808"),
        QByteArray::fromHex("C049"),  // melody: flute
        QByteArray::fromHex("C120"),  // bass: acoustic bass
        QByteArray::fromHex("C200"),  // chords: piano
    };
    // Tempo, meter and program changes all go at delta 0, before the first note.
    for (const QByteArray& h : header) {
        varLen(0);
        track.append(h);
    }
    int last = 0;
    for (const Ev& e : events) {
        // Deltas are taken against the previous event, which the sort keeps non-negative.
        varLen(static_cast<quint32>(e.tick - last));
        track.append(e.bytes);
        last = e.tick;
    }
    // End-of-track comes one quarter note after the last event.
    varLen(q);
    track.append(QByteArray::fromHex("FF2F00"));
    QByteArray file = QByteArray::fromHex("4D546864000000060000000101E0");  // MThd, format 0, one track, 480 per quarter
    file.append("MTrk");
    const quint32 size = static_cast<quint32>(track.size());
    // The chunk length is written big-endian, most significant byte first.
    for (int i = 3; i >= 0; --i) file.append(static_cast<char>((size >> (8 * i)) & 0xFF));
    file.append(track);
    return file;
}

// Draws frame `frame` of a 32 x 32 cursor. kind selects arrow (0), hand (1), suits (2) or text
// cursor (3 and above). The animated kinds are built for 8 frames.
QImage CursorFrame(int kind, int frame) {
    QImage image = NewImage(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen outline(Qt::black, 1.2);
    if (kind == 0) {
        QPainterPath arrow;
        arrow.moveTo(1, 1);
        arrow.lineTo(1, 23);
        arrow.lineTo(7, 18);
        arrow.lineTo(11, 27);
        arrow.lineTo(15, 25);
        arrow.lineTo(11, 16);
        arrow.lineTo(19, 16);
        arrow.closeSubpath();
        p.setPen(outline);
        p.setBrush(VerticalGradient(QRectF(0, 0, 20, 28), QColor(255, 80, 60), QColor(170, 0, 0)));
        p.drawPath(arrow);
    } else if (kind == 1) {
        // Pointing hand whose finger taps.
        const qreal dip = std::sin(frame * M_PI / 4) * 2;
        p.setPen(outline);
        p.setBrush(QColor(255, 220, 180));
        p.drawRoundedRect(QRectF(8, 1 + dip, 6, 16), 3, 3);
        p.drawRoundedRect(QRectF(6, 12, 18, 16), 5, 5);
        p.setBrush(QColor(200, 30, 30));
        p.drawRect(QRectF(7, 27, 16, 4));
    } else if (kind == 2) {
        // Waiting: four suits circling.
        const QColor ink[4] = {QColor(220, 0, 0), QColor(220, 0, 0), Qt::black, Qt::black};
        for (int s = 0; s < 4; ++s) {
            // Each frame turns the ring by 1/8 of a circle, and the four suits sit a quarter turn
            // apart on a radius of 9 around the centre.
            const qreal a = (frame / 8.0 + s / 4.0) * 2 * M_PI;
            const QPointF c(16 + std::cos(a) * 9, 16 + std::sin(a) * 9);
            FillFitted(p, SuitPath(s), QRectF(c.x() - 6, c.y() - 6, 12, 12), ink[s], QPen(Qt::white, 1));
        }
    } else {
        // Text cursor with a blinking red caret.
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(16, 4), QPointF(16, 28));
        p.drawLine(QPointF(12, 4), QPointF(20, 4));
        p.drawLine(QPointF(12, 28), QPointF(20, 28));
        // The caret is visible in frames 0 to 3 and hidden in 4 to 7, so it blinks once per
        // 8-frame cycle.
        if (frame < 4) {
            p.setPen(QPen(QColor(220, 0, 0), 2));
            p.drawLine(QPointF(16, 8), QPointF(16, 24));
        }
    }
    return image;
}

}  // namespace

// Registers each effect as WAV data under its resource name, plus the song as MIDI. The Melody
// arguments are notes, beat length, waveform, tail and whether to add the lower octave.
void MakeSounds(ResourceSet& set) {
    set.AddData("WTasoKo", Shuffle(), "wav");
    set.AddData("WHodsDo", CardLaid(), "wav");
    set.AddData("WKoloNo", Melody({{67, 1}, {60, 2}}, 0.22, Synth::Sine, 0.1, false), "wav");
    set.AddData("WPlMore", Melody({{60, 0.5}, {64, 0.5}, {67, 0.5}, {72, 2}}, 0.18, Synth::Saw, 0.1, true), "wav");
    set.AddData("WKoBadX", Melody({{67, 1}, {63, 1}, {60, 2}}, 0.2, Synth::Saw, 0.1, false), "wav");
    set.AddData("WKoGutX", Melody({{60, 1}, {64, 1}, {67, 1}, {72, 2}}, 0.15, Synth::Saw, 0.1, true), "wav");
    set.AddData("WKoGood", Melody({{76, 1}, {84, 2}}, 0.15, Synth::Bell, 0.3, false), "wav");
    set.AddData("WKoBads", Melody({{55, 1}, {54, 1}, {53, 2}}, 0.18, Synth::Square, 0.1, false), "wav");
    set.AddData("WFiBest", Melody({{60, 1}, {67, 1}, {72, 1}, {76, 1}, {79, 2}, {76, 1}, {79, 4}}, 0.16, Synth::Saw, 0.2, true), "wav");
    set.AddData("WFiGood", Melody({{67, 1}, {72, 1}, {76, 1}, {79, 3}}, 0.16, Synth::Saw, 0.2, true), "wav");
    set.AddData("WFiBads", Melody({{62, 1.5}, {61, 1.5}, {60, 1.5}, {59, 4}}, 0.2, Synth::Saw, 0.2, false), "wav");
    set.AddData("STimerA", Tick(1800, 0.03, 0.5), "wav");
    set.AddData("STimerB", Tick(2600, 0.09, 0.8), "wav");
    set.AddData("WOpenFo", Whoosh(), "wav");
    set.AddData("WToMenK", Melody({{79, 1}, {84, 2}}, 0.12, Synth::Bell, 0.4, false), "wav");
    set.AddData("WWrongs", Buzzer(), "wav");
    set.AddData("MidiSong", MidiSong(), "mid");
}

void MakeCursors(ResourceSet& set) {
    // Animated cursors are horizontal strips of 32 x 32 frames; the hot spot is
    // stored in the PNG text "HotSpot" as "x,y".
    const struct { const char* name; int kind; int frames; const char* hotSpot; } cursors[4] = {
        {"CURARROW", 0, 1, "1,1"}, {"CURHAND", 1, 8, "10,1"}, {"CURWAIT", 2, 8, "16,16"}, {"CUREDIT", 3, 8, "16,16"}};
    for (const auto& c : cursors) {
        // Frames are laid left to right, so frame f sits at x = 32*f.
        QImage strip = NewImage(32 * c.frames, 32);
        QPainter p(&strip);
        for (int f = 0; f < c.frames; ++f) p.drawImage(32 * f, 0, CursorFrame(c.kind, f));
        // Painting is ended before the text keys are set and the image is passed on, so the strip
        // is complete when stored.
        p.end();
        strip.setText("HotSpot", c.hotSpot);
        strip.setText("Frames", QString::number(c.frames));
        set.AddPng(c.name, strip, "cursors");
    }
}

}  // namespace assetgen
