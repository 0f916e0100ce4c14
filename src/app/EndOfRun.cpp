#include "app/EndOfRun.h"

#include "data/DataModule.h"
#include "search/Index.h"
#include "toolkit/db/Client.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

void endRunNow()
{
    using namespace std::chrono_literals;
    db::endProcessWithin(4s, 1);
    int status = 0;
    // The thread reading the search index ends before the engine closes.
    search::stopLoading();
    if (DM) {
        // As "Annuler" would: the row's unstored changes are dropped.
        for (ds::Query* q : {DM->IBRECETTES, DM->IBFAMILLE}) {
            try {
                if (q->editing()) q->cancel();
            } catch (...) {
                status = 1;
            }
        }
        try {
            DM->IBTransaction.commit();
            DM->IBDatabase.disconnect();
        } catch (...) {
            status = 1;
        }
        db::Client::instance().closeEverything(3s, status);
    }
    std::fflush(nullptr);
    // The windows are not taken down one by one: nothing in them is left to
    // keep, and a modal loop's caller would go on working after it.
    _exit(status);
}
