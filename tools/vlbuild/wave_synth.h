#pragma once
// Short event sounds from a note list, written as RIFF WAVE (PCM, mono, 16 bits, 22050 Hz).
//
//   tone [soft|bell|pluck|whistle] NOTE/ms NOTE/ms ...
//
// NOTE is a pitch name with octave (C5, F#4, Bb5), a frequency in hertz (440), or "-" for a rest.
// The whistle timbre is a traffic agent's pea whistle: a trilled high tone that sounds for exactly
// the note's length, so blasts and the rests between them keep their written lengths.
#include "build_error.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vl::build {

struct ToneNote {
  double frequency = 0;  // 0 = rest
  int milliseconds = 0;
};

struct ToneScore {
  enum Timbre { Soft, Bell, Pluck, Whistle };
  Timbre timbre = Soft;
  QList<ToneNote> notes;
};

constexpr int waveSampleRate = 22050;
constexpr int maxToneMilliseconds = 2000;

// `score` is the text after the word "tone".
ToneScore parseToneScore(const QString &score, const SourcePlace &place);
QByteArray synthesizeWave(const ToneScore &score);
// A RIFF WAVE image of 16-bit mono samples.
QByteArray waveFile(const QList<qint16> &samples, int sampleRate);

}  // namespace vl::build
