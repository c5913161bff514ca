// The application's answers to character selection and creation.
#pragma once

class CCharaSelectHost;

// The one host over the application object, registered at start-up. Its
// creation permission is 1 until something sets it.
CCharaSelectHost* GetAppCharaSelectHost();
