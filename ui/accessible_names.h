// What a screen reader says for the board's controls: a name made from the control's caption and
// tool tip, its owner's name and the facts of the game it shows, and a description of what it is
// for when it has no tool tip.
#pragma once

#include <QString>
#include <string>

#include "game/record.h"

namespace ujoui {

// The name of the control name(index), whose model as shown is c.
QString AccessibleName(const ujo::Game& g, const std::string& name, int index,
                       const ujo::Control& c);

// What a turn button with this caption does: its tool tip where the tip is about that caption
// (the bag's count belongs to Draw), else a sentence of its own; empty when there is none.
QString ButtonDescription(const std::string& name, const QString& caption, const QString& tooltip);

// What a control is for, a sentence ending in a full stop; empty for a control without a role.
QString RoleDescription(const std::string& name, int index);

}  // namespace ujoui
