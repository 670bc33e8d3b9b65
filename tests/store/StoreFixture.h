/*
 * Builds one program's job tracker, error table and job store over a fake host, fake input hooks
 * and a fake window system, so a test or helper process can save and reload. The members are
 * declared in dependency order: the tracker takes the fakes, and the store takes the tracker, dm
 * and codePage. C++ initialises them in that order.
 */
#pragma once

#include "AnsiCodePage.h"
#include "FakeInputHooks.h"
#include "FakeJobHost.h"
#include "FakeWindowSystem.h"
#include "JobStore.h"
#include "JobTracker.h"
#include "MemTable.h"
#include "Tdm.h"

#include <QString>

// One program's worth of job, error list and store, over fakes; the data folder follows XDG_DATA_HOME.
struct StoreFixture
{
    // createTables runs in the body, before any caller touches cdsErrors.
    explicit StoreFixture(int codePage = 1252)
        : codePage(codePage)
    {
        dm.createTables();
        // The lambda captures this, so each localize request from the host refreshes this
        // fixture's tracker.
        host.onLocalize = [this] {
            tracker.UpdateInfo(true);
        };
    }

    JobState& job() { return tracker.state(); }
    // An error record whose texts tell it apart.
    void addError(const QString& source, int type = 1)
    {
        dm.cdsErrors->append();
        dm.cdsErrors->setFieldValue(QStringLiteral("Source"), source);
        dm.cdsErrors->setFieldValue(QStringLiteral("Text"), source + QStringLiteral(" (translated)"));
        dm.cdsErrors->setFieldValue(QStringLiteral("TypeErr"), type);
        dm.cdsErrors->setFieldValue(QStringLiteral("Severity"), 2);
        dm.cdsErrors->setFieldValue(QStringLiteral("Repeat"), false);
        dm.cdsErrors->post();
    }

    FakeJobHost host;
    FakeInputHooks hooks;
    FakeWindowSystem windows;
    JobTracker tracker{host, hooks, windows};
    Tdm dm;
    AnsiCodePage codePage;
    JobStore store{tracker, dm, codePage};
};
