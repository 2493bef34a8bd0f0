#pragma once
// Hands the shelter's presentation layers under a scene their time domain, so their frames,
// washes and waits run on the game's stepped time.

class QObject;
class TimeDomain;

namespace shelter_fx {
void attach_time_domain(QObject* scene, TimeDomain& domain);
}
