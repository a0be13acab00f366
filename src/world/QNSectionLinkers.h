#pragma once
// The links between the objects of one level section, made once its last child exists: a label,
// a fixed mover or a spawning unit rides on the object it is linked to; any other pair is joined
// by a revolute joint at the second object's position, whose motor turns at the linker's speed or
// follows the control buttons. A powerup that failed its appearance draw takes what was linked to
// it along.

#include <vector>

class b2World;
class QNModelLevelSection;
class QNPInputController;

namespace cocos2d {
class CCNode;
} // namespace cocos2d

namespace qn {

/// Resolves every linker of `section` against `created` (the nodes built for this placement, in
/// order; only runtime objects are matched, by their tag, the last match winning). Motors are made
/// in `physics`; button-driven ones are handed to `input`. Nothing is retained.
void linkSectionObjects(QNModelLevelSection* section, const std::vector<cocos2d::CCNode*>& created,
                        b2World* physics, QNPInputController* input);

} // namespace qn
