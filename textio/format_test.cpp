#include "textio/format.h"
