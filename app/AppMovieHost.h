// The application's answers to the movie window and the movie scenes.
#pragma once

class IMovieHost;

// The one host over the application object, registered at start-up.
IMovieHost* GetAppMovieHost();
