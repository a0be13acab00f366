/*
 * Finds the powerup services by down-casting the current object environment.
 */
#include "objects/QNPowerupEnvironment.h"

#include "objects/QNObjectEnvironment.h"

QNPowerupEnvironment* QNPowerupEnvironment::current() {
    return dynamic_cast<QNPowerupEnvironment*>(QNObjectEnvironment::current());
}
