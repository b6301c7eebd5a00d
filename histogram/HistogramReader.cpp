// The histogram reader: a filter that measures percentile levels of the front document's
// red, green and blue channels for the requests it is played with and publishes them,
// by request name, in the registry entry "NVDictionary" for later steps of an effect.
#include "DictionaryWriter.h"
#include "HistogramCounting.h"
#include "PIUFilterMain.h"
#include "ReaderParameters.h"

namespace {

PIErr OnStart(PIFilterRecord* record)
{
    HiddenData requests;
    ReadScriptParameters(record, &requests);
    HistogramData histograms;
    PIErr error = ComputeHistogramCurves(record, &histograms);
    if (error != piNoErr)
        return error;
    for (HiddenDataEntry* entry : requests)
        entry->value = histograms.ComputeValue(entry->channel, entry->percent, &entry->resolvedChannel);
    error = WriteDictionaryEntries(requests);
    if (error == piNoErr)
        error = WriteScriptParameters(record, requests, histograms.ranking);
    return error;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void PluginMain(
    int16_t selector, PIFilterRecord* record, intptr_t*, int16_t* result)
{
    PIUFilterMain(selector, record, result, OnStart);
}
