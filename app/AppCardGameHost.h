// The application's side of the card-game registry: the main frame's chat
// window; the application registers it when it is constructed.
#pragma once

class ICardGameHost;

ICardGameHost* GetAppCardGameHost();
