/*
 * Drives the device services through a world and checks two results of a request: the state that
 * Device reports back, and the text lines that CallRecord gathers from it. Both systems come from
 * the same world, so a call on one shows up in the other without further wiring. A ping is
 * answered only while the world is stepped or run, not inside the call. The log does not belong to
 * the world, so tests that read it clear it first.
 */
#include "platform/core/Log.h"
#include "platform/device/CallRecord.h"
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Stores the notifications in order instead of the last value, so a repeated or missing one
// changes the result.
class PauseProbe : public Behaviour {
 public:
  std::vector<bool> pauses;
  void onApplicationPause(bool paused) override { pauses.push_back(paused); }
};

struct DeviceWorld {
  // Must stay the first member: the references below are initialised from it, and members are
  // initialised in declaration order.
  World world;
  Device& device = world.system<Device>();
  CallRecord& record = world.system<CallRecord>();
};

TEST(DevicePing, AnswersAfterTheLatencyInRealTimeOrNever) {
  struct Case {
    const char* name;
    Reachability network;
    std::optional<double> latency;
    bool answers;
  };
  const Case cases[] = {
      {"lan", Reachability::ViaLocalNetwork, 0.5, true},
      {"carrier", Reachability::ViaCarrier, 0.5, true},
      {"no reply", Reachability::ViaLocalNetwork, std::nullopt, false},
      {"no network", Reachability::NotReachable, 0.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceWorld w;
    w.device.setReachability(c.network);
    w.device.setPingLatency(c.latency);
    w.world.setTimeScale(0.0f);  // the latency is real time: a paused game still gets its answer
    Ping ping = w.device.ping("example.org");
    EXPECT_FALSE(ping.isDone());
    // Stops just short of the 0.5 s latency. The next run brings the total to 0.55 s, past it with
    // some room for the size of a frame.
    w.world.run(0.45);
    EXPECT_FALSE(ping.isDone());
    EXPECT_EQ(ping.time(), -1);
    w.world.run(0.1);
    EXPECT_EQ(ping.isDone(), c.answers);
    // The time is in whole milliseconds, so a latency of 0.5 s reads as 500, and -1 means that no
    // answer has come.
    EXPECT_EQ(ping.time(), c.answers ? 500 : -1);
    // Ten more seconds show that the unanswered cases are not merely late.
    w.world.run(10.0);
    EXPECT_EQ(ping.isDone(), c.answers);
  }
}

TEST(DevicePing, ZeroLatencyAnswersInTheNextTickNotInsideTheCall) {
  DeviceWorld w;
  w.device.setPingLatency(0.0);
  Ping ping = w.device.ping("example.org");
  EXPECT_FALSE(ping.isDone());
  w.world.step();
  EXPECT_TRUE(ping.isDone());
  EXPECT_EQ(ping.time(), 0);
  // A default-constructed Ping belongs to no request, so it reads as unanswered.
  EXPECT_FALSE(Ping().isDone());
  EXPECT_EQ(Ping().time(), -1);
}

TEST(DeviceLinks, OnlyWebAddressesOpen) {
  struct Case {
    std::string url;
    bool opens;
    std::string recorded;
  };
  // The scheme is matched without regard to case, but the record keeps the caller's spelling. A
  // web scheme alone is not enough: a link without the two slashes, with a port but no host, or
  // with a space or newline in it is refused. Where no scheme can be read, the record says only
  // link.refused.
  const Case cases[] = {
      {"https://example.com/privacy-policy.html", true,
       "link.open https://example.com/privacy-policy.html"},
      {"http://example.com", true, "link.open http://example.com"},
      {"HTTPS://example.com/?id=com.example.horsegame", true,
       "link.open HTTPS://example.com/?id=com.example.horsegame"},
      {"javascript:alert(1)", false, "link.refused scheme=javascript"},
      {"file:///etc/passwd", false, "link.refused scheme=file"},
      {"market://details?id=com.example.horsegame", false, "link.refused scheme=market"},
      {"intent://scan/#Intent;end", false, "link.refused scheme=intent"},
      {"ftp://example.com", false, "link.refused scheme=ftp"},
      {"https:example.com", false, "link.refused scheme=https"},
      {"https://", false, "link.refused scheme=https"},
      {"https://:443/", false, "link.refused scheme=https"},
      {"https://exa mple.com", false, "link.refused scheme=https"},
      {"https://example.com/\n; rm -rf ~", false, "link.refused scheme=https"},
      {"example.com", false, "link.refused"},
      {"", false, "link.refused"},
      {"://example.com", false, "link.refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A fresh world for each case keeps the record and the list of opened links down to this one
    // call.
    DeviceWorld w;
    log::clear();
    EXPECT_EQ(w.device.openUrl(c.url), c.opens);
    EXPECT_EQ(w.record.texts("link"), std::vector<std::string>{c.recorded});
    EXPECT_EQ(w.device.openedUrls().size(), c.opens ? 1u : 0u);
    // The empty check comes first because back() on an empty container is undefined.
    const bool warned = !log::lines().empty() && log::lines().back().level == LogLevel::Warning;
    EXPECT_EQ(warned, !c.opens);
  }
}

TEST(DeviceLinks, TheRefusalLineNamesTheSchemeButNotTheLink) {
  DeviceWorld w;
  log::clear();
  w.device.openUrl("javascript:steal('token=abc123')");
  // Has to be an ASSERT: the next line calls back(), which needs at least one entry.
  ASSERT_FALSE(log::lines().empty());
  const std::string& line = log::lines().back().text;
  EXPECT_NE(line.find("javascript"), std::string::npos);
  EXPECT_EQ(line.find("abc123"), std::string::npos);
}

TEST(Device, RequestsAndSettingsAreRecorded) {
  DeviceWorld w;
  w.device.vibrate();
  w.device.vibrate();
  w.device.setSleepTimeout(SleepTimeout::NeverSleep);
  w.device.setTargetFrameRate(60);
  w.device.quit();
  EXPECT_EQ(w.device.vibrationCount(), 2);
  EXPECT_TRUE(w.device.quitRequested());
  EXPECT_EQ(w.device.sleepTimeout(), SleepTimeout::NeverSleep);
  EXPECT_EQ(w.device.targetFrameRate(), 60);
  // Without an argument, texts() gives the whole record in call order. Both vibrations appear, so
  // equal calls are not merged.
  EXPECT_EQ(w.record.texts(), (std::vector<std::string>{"vibrate", "vibrate", "device.sleep never",
                                                        "device.framerate 60", "device.quit"}));
}

TEST(Device, DefaultsAndSetters) {
  DeviceWorld w;
  EXPECT_EQ(w.device.screenWidth(), 1920);
  EXPECT_EQ(w.device.screenHeight(), 1080);
  EXPECT_EQ(w.device.applicationIdentifier(), "com.example.horsegame");
  EXPECT_FALSE(w.device.isDesktopAuthoring());
  EXPECT_EQ(w.device.targetFrameRate(), -1);
  EXPECT_EQ(w.device.reachability(), Reachability::ViaLocalNetwork);

  w.device.setPlatformCode(Device::kDesktopAuthoring);
  w.device.setApplicationIdentifier("com.example.other");
  // Sizes below one are raised to one, so 0 and -5 both read back as 1.
  w.device.setScreenSize(0, -5);
  // Zero reads back as -1, the same value as the default checked above.
  w.device.setTargetFrameRate(0);
  EXPECT_TRUE(w.device.isDesktopAuthoring());
  EXPECT_EQ(w.device.applicationIdentifier(), "com.example.other");
  EXPECT_EQ(w.device.screenWidth(), 1);
  EXPECT_EQ(w.device.screenHeight(), 1);
  EXPECT_EQ(w.device.targetFrameRate(), -1);
}

TEST(Device, PauseAndResumeReachComponentsOnceEach) {
  DeviceWorld w;
  auto* probe = w.world.createObject("probe")->addComponent<PauseProbe>();
  w.device.setPaused(true);
  // Setting the state it already has is dropped, so these four calls give two notifications and
  // two records.
  w.device.setPaused(true);
  w.device.setPaused(false);
  w.device.setPaused(false);
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(w.record.texts("app."), (std::vector<std::string>{"app.pause", "app.resume"}));
}

TEST(CallRecord, KeepsOneCallOnOneLineAndTellsListeners) {
  DeviceWorld w;
  std::vector<std::string> heard;
  // The lambda writes to a local that is destroyed before the world, so it has to be removed
  // before the test ends.
  const int id = w.record.addListener([&](const RecordedCall& c) { heard.push_back(c.kind + "|" + c.text); });
  w.device.ping("evil\nhost");
  w.record.removeListener(id);
  w.device.vibrate();
  // The newline in the host is replaced by a question mark, which keeps the record to one line.
  EXPECT_EQ(heard, std::vector<std::string>{"ping|ping host=evil?host"});
  EXPECT_EQ(w.record.indexOf("vibrate"), 1u);
  // Ping is entry 0 and vibrate entry 1, so a search from 2 starts past the end and finds nothing.
  EXPECT_EQ(w.record.indexOf("vibrate", 2), CallRecord::npos);
}

}  // namespace
