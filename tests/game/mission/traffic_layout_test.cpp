// The cars a city file places on its traffic routes: read with their defaults, and refused with
// the file and JSON path when they cannot stand on their route.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/mission/city_layout.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// The smallest city these tests need, and one that parses. The route has two points, so 0 and 1
// are the valid start points and the car uses the last of them. The car names no template, which
// leaves that field to its default.
json CityWithCars() {
  return json::parse(R"({
    "boxes": [
      { "name": "Ground", "kind": "Ground", "tag": "Floor", "position": [0, -0.5, 0], "size": [40, 1, 40] },
      { "name": "Road", "kind": "Road", "tag": "Road", "position": [0, 0.01, 0], "size": [40, 0.02, 10] } ],
    "trafficRoutes": [ { "name": "Lane", "loop": true, "points": [[-15, 0, 2.5], [15, 0, 2.5]],
                         "cars": [ { "startPoint": 1, "startingWait_s": 2.5 } ] } ],
    "vehicles": [] })");
}

TEST(TrafficLayout, CarsAreReadWithTheTrafficTemplateByDefault) {
  std::vector<std::string> errors;
  const auto city = game::ParseCityLayout(CityWithCars(), "city.json", errors);
  // front() on an empty vector is undefined, hence the check before the message is built.
  ASSERT_TRUE(city.has_value()) << (errors.empty() ? "" : errors.front());
  ASSERT_EQ(city->trafficRoutes[0].cars.size(), 1u);
  const game::TrafficCarSpot& car = city->trafficRoutes[0].cars[0];
  EXPECT_EQ(car.carTemplate, "TrafficCar");
  EXPECT_EQ(car.startPoint, 1);
  EXPECT_FLOAT_EQ(car.startingWait, 2.5f);
}

// breakIt edits the car's JSON in place, and expected is the start of the error after the file
// name.
struct CarRow {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* expected;
};

class TrafficLayoutRefusal : public ::testing::TestWithParam<CarRow> {};

TEST_P(TrafficLayoutRefusal, NamesTheFileAndPath) {
  const CarRow& row = GetParam();
  json data = CityWithCars();
  // The reference points into data, so the edit reaches the document that is parsed. Assigning
  // through [] replaces a key or adds a missing one, so rows can also set "template" and "colour",
  // which the car lacks.
  row.breakIt(data["trafficRoutes"][0]["cars"][0]);
  std::vector<std::string> errors;
  EXPECT_FALSE(game::ParseCityLayout(data, "city.json", errors).has_value());
  // Demands exactly one error, so a single bad field must not set off further messages. Only the
  // start is compared, which leaves the rest of the wording free.
  EXPECT_THAT(errors, ElementsAre(StartsWith(std::string("city.json: ") + row.expected)));
}

// The start point rows sit just outside both ends of the valid range 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, TrafficLayoutRefusal,
    ::testing::Values(
        CarRow{"StartPointPastTheRoute", [](json& c) { c["startPoint"] = 2; },
               "/trafficRoutes/0/cars/0/startPoint: 2 is outside the route's 2 points"},
        CarRow{"NegativeStartPoint", [](json& c) { c["startPoint"] = -1; },
               "/trafficRoutes/0/cars/0/startPoint: -1 is outside"},
        CarRow{"NegativeWait", [](json& c) { c["startingWait_s"] = -1; },
               "/trafficRoutes/0/cars/0/startingWait_s: must be 0 or more"},
        CarRow{"EmptyTemplate", [](json& c) { c["template"] = ""; },
               "/trafficRoutes/0/cars/0/template: is empty"},
        CarRow{"UnknownKey", [](json& c) { c["colour"] = "red"; },
               "/trafficRoutes/0/cars/0/colour: unknown key"}),
    [](const ::testing::TestParamInfo<CarRow>& row) { return std::string(row.param.name); });

}  // namespace
