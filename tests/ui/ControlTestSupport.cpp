#include "platform/pch.h"

#include "tests/ui/ControlTestSupport.h"

volatile DWORD ControlTest::s_clock = 0;
