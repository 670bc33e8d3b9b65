// Fuzz target for the state.dat reader: any bytes either fail to load or become a job, never a crash;
// a job that loads is written back to the same record.
#include "AnsiCodePage.h"
#include "FakeInputHooks.h"
#include "FakeJobHost.h"
#include "FakeWindowSystem.h"
#include "JobStore.h"
#include "JobTracker.h"
#include "StateRecord.h"
#include "Tdm.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<StateRecord> record = StateRecord::decode(bytes);
    if (!record)
        return 0;

    static FakeJobHost host;
    static FakeInputHooks hooks;
    static FakeWindowSystem windows;
    static JobTracker tracker(host, hooks, windows);
    static Tdm dm;
    static const AnsiCodePage codePage(1251);
    static JobStore store(tracker, dm, codePage);
    store.apply(*record);
    tracker.UpdateInfo(true);
    tracker.ActionManager1Update(true);

    // What loads saves back to the same fields (a paused job's pause has moved on to now).
    const StateRecord again = store.currentRecord();
    if (again.chart != record->chart || again.cnt != record->cnt || again.language != record->language)
        std::abort();
    const std::optional<StateRecord> reread = StateRecord::decode(StateRecord::encode(again));
    if (!reread || reread->chart != again.chart || reread->titleText(codePage) != again.titleText(codePage))
        std::abort();
    return 0;
}
