// The run log's closing check of a successful run: the document can still be saved. When
// it cannot, the log shows what the host holds of the document, its layers and channels.
#pragma once

// Saves a copy of the front document, in the layered format, to a new temporary file,
// logs "Save test: success" or the failure's code and text, and removes the file.
// True when the save succeeded.
bool LogSaveTest();

// Logs the descriptors of document 1, of each of its layers and of each of its channels.
void LogDocumentDump();
