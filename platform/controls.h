#pragma once

// Every control of our windows, for a file that uses many of them; each kind has a header of its own
// (see platform.h).
#include "platform/accessibility.h"
#include "platform/button.h"
#include "platform/containers.h"
#include "platform/control_basics.h"
#include "platform/edit_controls.h"
#include "platform/focus_ring.h"
#include "platform/labels.h"
#include "platform/viewers.h"
