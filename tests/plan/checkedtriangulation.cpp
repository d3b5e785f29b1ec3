#include "checkedtriangulation.h"

#define TRIANGULATION_CHECKS_SHORTCUTS
#include "../../src/plan/triangulation.cpp"
