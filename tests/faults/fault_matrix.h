// The fault matrix: one row per injected fault, the outcome expected of each
// operation, and the fixture that runs a row from fault to recovery.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "plugin_fixture.h"

namespace vorn_test {

// The card an operation's number came from.
enum class Card { None, Em, Mifare, Identity };

// Where the photo of the identity reads is left.
enum class Photo { None, InImg, WithVendor };

struct Outcome {
    int initAttempts = 1;  // initialise calls made, up to the first success
    bool initialized = true;
    const char* initMessage = nullptr;  // the box of every failed attempt
    Card em = Card::Em;                 // readCard(8)
    Card mifare = Card::Mifare;         // readCard(7)
    Card identity = Card::Identity;     // readCard(1)
    Card poll = Card::Em;               // read(-1)
    int write = 0;
    bool beepReachesVendor = true;  // beep(100) calls VRN_Beep2(1)
    bool event = true;              // 1002 raised by the identity reads
    Photo photo = Photo::InImg;
    std::uint32_t longestPause = 100;
};

using WorkspaceStep = std::function<void(DeviceWorkspace&)>;

// Fields that most rows leave empty come last.
struct FaultCase {
    std::string name;
    std::string scenario;
    Outcome outcome;
    WorkspaceStep beforeInit = {};
    WorkspaceStep afterInit = {};
    std::vector<int> claimedElsewhere = {};  // ports another device holds
    std::string config = {};                 // config.ini
};

inline void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

std::ostream& operator<<(std::ostream& out, Card card);
std::ostream& operator<<(std::ostream& out, Photo photo);

constexpr std::size_t kCardFields = 13;

class FaultMatrixTest : public PluginTest, public ::testing::WithParamInterface<FaultCase> {
  protected:
    // The row: fault, initialise, operations, terminate, recovery.
    void runRow();

  private:
    // Initialises up to the expected number of attempts; returns the result
    // of the last one.
    bool initialiseAsExpected(const Outcome& expected);
    // Runs every operation once and checks each against the row.
    void runOperations(const Outcome& expected);
    // The photo files left in img\ and in the reader's folder.
    void checkPhotoOnDisk(Photo expected);
    // Terminates; checks that nothing stays loaded or claimed by the reader.
    void terminateAndCheckReleased(std::vector<int> claimed);
    // Repairs every fault, then initialises and reads an identity card.
    void recoverWithAGoodScenario();
    // Returns whether the read succeeded.
    bool readCardAs(HW_CARD_TYPE type, Card expected);
    // The configuration file and img, as they must stay.
    std::vector<std::string> keptFiles() const;
};

// An EM, a Mifare and an identity card.
std::string allCards();
std::string readerOn(int port, const std::string& cards);

}  // namespace vorn_test
