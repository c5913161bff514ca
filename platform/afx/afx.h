// The application-framework layer: our own subset of the Windows application
// framework, written from what the client expects of it.
#pragma once
