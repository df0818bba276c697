#include "VclFixture.h"
