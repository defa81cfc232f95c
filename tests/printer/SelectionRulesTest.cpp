// SPDX-License-Identifier: Apache-2.0
// The selection rules on the in-memory service, on both platform paths.
#include "SelectionRules.h"
#include "CupsConnection.h"
#include "MemoryPrintService.h"
#include "PrefetchedPrintService.h"
#include "PrinterSelectModel.h"
#include "ShortDestination.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace vellmark {
namespace {

// A queue of the model, or of the driver named, local unless it has a server.
PrinterRecord Model(const std::string& name, const std::string& port, std::uint32_t status = 0,
                    const std::string& server = {}, std::string driver = {}) {
    PrinterRecord r;
    r.name = name;
    r.port = port;
    r.status = status;
    r.server = server;
    r.driverName = driver.empty() ? std::string(kModelDriverName) : driver;
    r.attributes = server.empty() ? kAttributeLocal : kAttributeNetwork;
    return r;
}

std::vector<PrinterRow> Rows(std::initializer_list<PrinterRow> rows) {
    return rows;
}

// The NT path filters by the exact driver name and by use access and shows the server of a
// connection; the other path filters by the status bit without opening and shows the ports.
// Either lists with one call.
TEST(SelectionRulesTest, EachPathFiltersAndShowsItsOwnWay) {
    MemoryPrintService nt(PlatformPath::NT), other(PlatformPath::Other);
    nt.AddQueue(Model("zeta", "socket://10.0.0.9:9100"));
    nt.AddQueue(Model("case", "LPT1:", 0, {}, "KSD DOTRIX LEDGER 9040"));
    nt.AddQueue(Model("blank", "LPT1:", 0, {}, std::string(kModelDriverName) + " "));
    nt.AddQueue(Model("locked", "LPT2:")).failOpen = true;
    nt.AddQueue(Model("Office", "ipp://printsrv/printers/office", 0, "printsrv"));
    nt.AddQueue(Model("mixed", "COM1:", 0, "othersrv")).record.attributes |= kAttributeLocal;
    // The status bit of the other path does not matter here.
    nt.AddQueue(Model("Busy", "LPT3:", kStatusUserIntervention));
    nt.AddQueue(Model("alpha", "file:")); // not "FILE:": an ordinary destination
    other.AddQueue(Model("busy", "LPT1:", kStatusUserIntervention | kStatusPaused));
    other.AddQueue(Model("paused", "LPT2:", kStatusPaused));
    other.AddQueue(Model("unopenable", "LPT3:")).failOpen = true; // never opened here
    other.AddQueue(Model("Office", "\\\\printsrv\\office", 0, "printsrv"));

    EXPECT_EQ(DiscoverRows(nt).rows, Rows({{"alpha", "file:"},
                                           {"Busy", "LPT3:"},
                                           {"mixed", "COM1:"},
                                           {"Office", "printsrv"},
                                           {"zeta", "socket://10.0.0.9:9100"}}));
    EXPECT_EQ(
        DiscoverRows(other).rows,
        Rows({{"Office", "\\\\printsrv\\office"}, {"paused", "LPT2:"}, {"unopenable", "LPT3:"}}));
    EXPECT_EQ(nt.CallCount(), 1);
    EXPECT_EQ(other.CallCount(), 1);
}

TEST(SelectionRulesTest, PreselectionAndInitialisationOutcomes) {
    const auto two = Rows({{"A", "LPT1:"}, {"B", "LPT2:"}});
    EXPECT_EQ(PreselectRow(two, "B"), 1u);
    EXPECT_EQ(PreselectRow(two, "gone"), 0u);
    EXPECT_EQ(PreselectRow(two, ""), 0u);
    EXPECT_EQ(PreselectRow(two, "b"), 0u);                                    // byte for byte
    EXPECT_EQ(PreselectRow(Rows({{"A", "LPT1:"}, {"A", "LPT2:"}}), "A"), 0u); // the first

    const auto one = Rows({{"Only", "LPT1:"}}), file = Rows({{"F", "FILE:"}}),
               files = Rows({{"F1", "FILE:"}, {"F2", "FILE:"}});
    using enum SelectAction;
    using Chosen = std::pair<std::string, std::string>; // the printer and port afterwards
    const Chosen untouched = {"B", "old"};
    struct Case {
        const char* what;
        int startupDone;
        std::vector<PrinterRow> rows;
        SelectAction action;
        const PrinterMessage* message;
        int selected;
        Chosen chosen;
    } const cases[] = {
        // The current printer preselected; the outputs are not touched until OK.
        {"two printers", 0, two, StayOpen, nullptr, 1, untouched},
        {"no printer: the program ends", 0, {}, EndProgram, &kMessageM1, -1, untouched},
        {"one printer at start-up: chosen unseen", 0, one, CloseOk, nullptr, 0, {"Only", "LPT1:"}},
        {"one printer after start-up: shown", 1, one, StayOpen, nullptr, 0, untouched},
        {"one file printer at start-up", 0, file, EndProgram, &kMessageM4, 0, {"F", "FILE:"}},
        {"one file printer after start-up", 1, file, EndProgram, &kMessageM2, 0, untouched},
        {"every printer to a file at start-up", 0, files, EndProgram, &kMessageM2, 0, untouched},
        {"every printer to a file later", 1, files, EndProgram, &kMessageM2, 0, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterSelectModel model;
        model.m_bStartupDone = c.startupDone;
        std::tie(model.m_strPrinterName, model.m_strPort) = untouched;
        const SelectStep step = model.InitWithRows(c.rows);
        EXPECT_EQ(step.action, c.action);
        EXPECT_EQ(step.message, c.message);
        EXPECT_EQ(model.SelectedRow(), c.selected);
        EXPECT_EQ(model.m_nPrinterCount, static_cast<int>(c.rows.size()));
        EXPECT_EQ(Chosen(model.m_strPrinterName, model.m_strPort), c.chosen);
    }
}

TEST(SelectionRulesTest, OkDoubleClickAndCancel) {
    PrinterSelectModel model;
    ASSERT_EQ(model.InitWithRows(Rows({{"File", "FILE:"}, {"Real", "LPT1:"}})).action,
              SelectAction::StayOpen);
    EXPECT_EQ(model.SelectedRow(), 0);

    const auto expectStep = [](SelectStep step, SelectAction action, const PrinterMessage* m) {
        EXPECT_EQ(step.action, action);
        EXPECT_EQ(step.message, m);
    };
    // Double-click and OK with nothing selected.
    model.SelectRow(PrinterSelectModel::kNoRow);
    expectStep(model.OnDoubleClick(), SelectAction::StayOpen, nullptr);
    expectStep(model.OnOK(), SelectAction::StayOpen, &kMessageM3);
    EXPECT_EQ(model.m_strPrinterName, "");

    // OK on the file row: M5, the dialog stays, the outputs already hold the row; Cancel
    // leaves them so.
    model.SelectRow(0);
    expectStep(model.OnOK(), SelectAction::StayOpen, &kMessageM5);
    expectStep(model.OnCancel(), SelectAction::CloseCancel, nullptr);
    EXPECT_EQ(model.m_strPrinterName, "File");
    EXPECT_EQ(model.m_strPort, "FILE:");

    // Double-click on the other row closes with IDOK.
    model.SelectRow(1);
    expectStep(model.OnDoubleClick(), SelectAction::CloseOk, nullptr);
    EXPECT_EQ(model.m_strPrinterName, "Real");
    EXPECT_EQ(model.m_strPort, "LPT1:");

    // Out-of-range selections count as none: one past the last row, or below the first.
    for (const int row : {2, -2, 7}) {
        model.SelectRow(row);
        EXPECT_EQ(model.SelectedRow(), PrinterSelectModel::kNoRow) << row;
    }
}

// The start-up's list is read on a worker once; later lists, and every other call, reach the
// service afresh on the caller's thread.
TEST(SelectionRulesTest, PrefetchedServiceReadsTheFirstListOnAWorkerOnce) {
    std::thread::id maker;
    PrefetchedPrintService prefetched([&maker] {
        maker = std::this_thread::get_id();
        auto service = std::make_unique<MemoryPrintService>(PlatformPath::Other);
        service->AddQueue(Model("gone", "LPT1:"));
        return service;
    });
    auto& inner = dynamic_cast<MemoryPrintService&>(prefetched.Service());
    EXPECT_NE(maker, std::this_thread::get_id());
    EXPECT_EQ(inner.CallCount(), 1);
    inner.RemoveQueue("gone");
    inner.SetListFailure("the print scheduler at x does not answer");
    EXPECT_EQ(prefetched.Platform(), PlatformPath::Other);
    const PrinterList first = prefetched.EnumPrinters();
    ASSERT_EQ(first.records.size(), 1u);
    EXPECT_EQ(first.records[0].name, "gone");
    EXPECT_EQ(inner.CallCount(), 1);
    EXPECT_EQ(prefetched.EnumPrinters().failure, "the print scheduler at x does not answer");
    EXPECT_FALSE(prefetched.OpenForUse("gone"));
    EXPECT_EQ(inner.CallCount(), 3);

    // A service that could not be made fails every call with its reason.
    PrefetchedPrintService broken(
        []() -> std::unique_ptr<PrintService> { throw std::runtime_error("no service"); });
    EXPECT_THROW(broken.EnumPrinters(), std::runtime_error);
}

TEST(SelectionRulesTest, RowOrderIgnoresLetterCaseAndPutsUtf8NamesAfterAscii) {
    MemoryPrintService service;
    for (const char* name : {"プリンタ", "b", "élan", "C", "Zulu", "Ärger", "a", "0-First", "B",
                             "~tilde", "zeta", "Élan"})
        service.AddQueue(Model(name, "LPT1:"));
    std::vector<std::string> names;
    for (const PrinterRow& row : DiscoverRows(service).rows)
        names.push_back(row.name);
    // UTF-8 names in byte order: Ä (C3 84) < É (C3 89) < é (C3 A9) < プ (E3 83 97).
    EXPECT_EQ(names, (std::vector<std::string>{"0-First", "a", "B", "b", "C", "zeta", "Zulu",
                                               "~tilde", "Ärger", "Élan", "élan", "プリンタ"}));
}

TEST(SelectionRulesTest, DestinationsShowTheirShortTellingForm) {
    const std::string longUri = "usb://KSD/Dotrix%20Ledger%209040?serial=" + std::string(120, '7');
    const struct {
        std::string deviceUri;
        std::string shown;
        const char* destination = nullptr; // as the selection hands it on; null: the URI
    } cases[] = {
        // Network devices: host and port, the scheme's port when the URI names none.
        {"socket://127.0.0.1:9101", "127.0.0.1:9101"},
        {"socket://ledger", "ledger:9100"},
        {"ipp://10.1.2.3/ipp/print", "10.1.2.3:631"},
        {"ipps://ledger.example:8443/ipp/print", "ledger.example:8443"},
        {"lpd://192.168.0.7/PASSTHRU", "192.168.0.7:515"},
        {"http://h.example/x", "h.example:80"},
        // An IPv6 literal keeps its brackets, its zone decoded.
        {"socket://[fe80::1%25eth0]:9100", "[fe80::1%eth0]:9100"},
        {"socket://[::1]", "[::1]:9100"},
        // Queues that forward to another print server, to a printer or a class; the server's
        // port only when it is not 631; never the user or password.
        {"ipp://printsrv/printers/office", "printsrv/office", "printsrv"},
        {"ipp://bob:secret@printsrv:631/printers/office?waitjob=false", "printsrv/office",
         "printsrv"},
        {"ipps://127.0.0.1:8631/classes/ledgers", "127.0.0.1:8631/ledgers", "127.0.0.1"},
        {"ipp://printsrv/printers/", "printsrv:631", "printsrv"},
        // Local devices: the device.
        {"parallel:/dev/lp0", "/dev/lp0"},
        {"serial:/dev/ttyS0?baud=9600", "/dev/ttyS0"},
        {"usb://KSD/Dotrix%20Ledger%209040?serial=A1B2",
         "usb://KSD/Dotrix Ledger 9040?serial=A1B2"},
        {"hp:/usb/Ledger?serial=9", "hp:/usb/Ledger?serial=9"},
        // DNS-SD: the service name, decoded, without service type and domain.
        {"dnssd://KSD%20Ledger%20%40%20desk._pdl-datastream._tcp.local./?uuid=1",
         "KSD Ledger @ desk"},
        {"dnssd://a._b.c._ipp._tcp.local/", "a._b.c"},
        // A long one is not cut here (the window elides it).
        {longUri, "usb://KSD/Dotrix Ledger 9040?serial=" + std::string(120, '7')},
        // A file device stays "FILE:", which the file checks key on; so does "FILE:" alone.
        {"file:///dev/null", "FILE:", "FILE:"},
        {"", "FILE:", "FILE:"},
        // Without a device URI, or with one that cannot be read: the destination as it is.
        {"", "LPT1:", "LPT1:"},
        {"", "printsrv", "printsrv"},
        {"socket://%zz:9100", "socket://x:9100", "socket://x:9100"},
    };
    for (const auto& c : cases) {
        const std::string destination = c.destination ? c.destination : c.deviceUri;
        EXPECT_EQ(ShortDestination(destination, c.deviceUri), c.shown) << c.deviceUri;
    }

    // The rows carry the device URI in full beside the destination the file checks use.
    PrinterRecord file = Model("F", "FILE:"), remote = Model("R", "", 0, "printsrv");
    file.deviceUri = "file:///tmp/out";
    remote.deviceUri = "ipp://printsrv/printers/r";
    const std::vector<PrinterRow> rows = BuildRows({remote, file}, PlatformPath::NT);
    EXPECT_EQ(rows, Rows({{"F", "FILE:", "file:///tmp/out"},
                          {"R", "printsrv", "ipp://printsrv/printers/r"}}));
    PrinterSelectModel model;
    model.m_bStartupDone = 1;
    ASSERT_EQ(model.InitWithRows(rows).action, SelectAction::StayOpen);
    model.SelectRow(0);
    EXPECT_EQ(model.OnOK().message, &kMessageM5);
    EXPECT_EQ(model.m_strDeviceUri, "file:///tmp/out");
    model.SelectRow(1);
    EXPECT_EQ(model.OnOK().action, SelectAction::CloseOk);
    EXPECT_EQ(model.m_strPort, "printsrv");
    EXPECT_EQ(model.m_strDeviceUri, "ipp://printsrv/printers/r");
}

TEST(SelectionRulesTest, UserListsDecideWhoMayPrint) {
    using List = std::vector<std::string>;
    const List groups = {"staff", "lpadmin"};
    struct Case {
        const char* what;
        List allowed;
        List denied;
        bool may;
    } cases[] = {
        {"no lists", {}, {}, true},
        {"allowed by name", {"mori", "ana"}, {}, true},
        {"allowed by name in another case", {"ANA"}, {}, true},
        {"not on the allow list", {"mori"}, {}, false},
        {"allowed by group", {"@staff"}, {}, true},
        {"group names keep their case", {"@STAFF"}, {}, false},
        {"not in the allowed group", {"@wheel"}, {}, false},
        {"a name that merely looks like a group", {"staff"}, {}, false},
        {"denied by name", {}, {"Ana"}, false},
        {"denied by group", {}, {"@lpadmin"}, false},
        {"others denied", {}, {"mori", "@wheel"}, true},
        {"a longer name is another user", {"anna"}, {}, false},
        {"denying a longer name that begins alike", {}, {"anabel"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UserListsAllow("ana", groups, c.allowed, c.denied), c.may);
    }
}

TEST(SelectionRulesTest, ServerAddressesParseIntoHostAndPort) {
    const int ipp = 631;
    const std::pair<std::string, std::optional<ServerAddress>> cases[] = {
        {"printsrv", ServerAddress{"printsrv", ipp}},
        {"printsrv:8631", ServerAddress{"printsrv", 8631}},
        {"127.0.0.1:18631", ServerAddress{"127.0.0.1", 18631}},
        {"[::1]:18631", ServerAddress{"::1", 18631}},
        {"[fe80::1]", ServerAddress{"fe80::1", ipp}},
        {"::1", ServerAddress{"::1", ipp}},
        {"/run/cups/cups.sock", ServerAddress{"/run/cups/cups.sock", 0}}};
    for (const auto& [text, address] : cases)
        EXPECT_EQ(ParseServerAddress(text), address) << text;
    for (const char* text : {"", "printsrv:", "printsrv:0", "printsrv:65536", "printsrv:http",
                             ":631", "[::1", "[]:631", "[::1]631", "[::1]:"})
        EXPECT_EQ(ParseServerAddress(text), std::nullopt) << text;
}

} // namespace
} // namespace vellmark
