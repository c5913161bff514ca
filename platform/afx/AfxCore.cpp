// Framework-wide definitions.
#include "platform/afx/afx.h"
