#pragma once

// The sound maker's instruments. Each renders one note (or one hit) as a mono buffer starting
// at its onset: `hz` is the pitch, `held` how long the key is held in seconds (the sound rings
// or releases after it), `velocity` 0..1 how hard it is played. The noise any of them needs
// comes from the Random passed in, so a seeded caller gets the same note every time.

#include "app/sound_maker_dsp.h"

namespace sound_maker {

// Keys and strings.
Samples piano(double hz, double held, double velocity, Random& random);
// A tine electric piano (frequency modulation, bright at the strike).
Samples electricPiano(double hz, double held, double velocity);
// A drawbar organ with a percussive third harmonic and a slow vibrato.
Samples organ(double hz, double held, double velocity);
Samples uprightBass(double hz, double held, double velocity, Random& random);
// A round finger-played electric bass.
Samples electricBass(double hz, double held, double velocity);
// A plucked nylon string (a noise burst ringing in a tuned delay line).
Samples nylonGuitar(double hz, double held, double velocity, Random& random);

// Mallets and bells.
Samples vibraphone(double hz, double held, double velocity);
Samples glockenspiel(double hz, double velocity);
// A tubular chime with a long ring.
Samples chime(double hz, double velocity);
// One coin touching another: a short inharmonic metal ring.
Samples coin(Random& random, double velocity);

// Winds.
Samples flute(double hz, double held, double velocity, Random& random);
Samples clarinet(double hz, double held, double velocity);
// Brass: a sawtooth whose brightness follows the breath; `muted` gives the nasal cup-mute tone.
Samples brass(double hz, double held, double velocity, bool muted);

// Drums and percussion.
Samples kick(double velocity);
Samples snare(double velocity, Random& random);
Samples rimClick(double velocity, Random& random);
Samples closedHat(double velocity, Random& random);
Samples openHat(double velocity, Random& random);
Samples ride(double velocity, Random& random);
Samples crash(double velocity, Random& random);
// A brush stroke across the snare lasting `length` seconds, and a brush tap.
Samples brushSwish(double length, double velocity, Random& random);
Samples brushTap(double velocity, Random& random);
Samples shaker(double velocity, Random& random);
Samples tambourine(double velocity, Random& random);
Samples woodBlock(double hz, double velocity);
Samples tom(double hz, double velocity, Random& random);

}  // namespace sound_maker
