#include "FakeInputHooks.h"
