// The host's name and major version, as every plug-in that decides whether it can run
// asks them.
#pragma once

// The application's name into buffer (at most length bytes); unchanged when the host
// does not answer.
void GetHostName(char* buffer, int length);

// The application's major version; 0 when the host does not answer.
int GetHostMajorVersion();
