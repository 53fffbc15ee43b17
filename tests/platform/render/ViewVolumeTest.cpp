/*
 * Checks boxes and spheres against the view volume taken from a camera matrix. The eye is at the
 * origin looking along +z, so a case's place can be read straight from its coordinates. A table
 * drives the box test, and the sphere test is held to the weaker promise that it accepts what the
 * box test sees.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ViewVolume.h"

TEST(ViewVolume, BoxesAndSpheresAgainstAViewAlongZ) {
    ViewVolume view;
    view.Set(glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 600.0f) *
             glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)));
    const struct {
        const char* what;
        // The extent is half the size: centre -500 with extent 480 reaches x = -20, inside the
        // view at z = 50.
        glm::vec3 centre, extent;
        bool visible;
    } cases[] = {
        {"ahead", {0, 0, 50}, {1, 1, 1}, true},
        {"behind", {0, 0, -50}, {1, 1, 1}, false},
        {"across the near plane", {0, 0, 0}, {5, 5, 5}, true},
        {"far to the left", {-500, 0, 50}, {10, 10, 10}, false},
        {"reaching in from the left", {-500, 0, 50}, {480, 1, 1}, true},
        {"past the far plane", {0, 0, 700}, {5, 5, 5}, false},
        // A wide flat tile just behind the eye: its sphere reaches into the view, its box does not.
        {"flat just behind", {-10, -2, -26}, {25, 0.5f, 25}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view.BoxVisible(c.centre, c.extent), c.visible) << c.what;
        if (c.visible) {
            EXPECT_TRUE(view.SphereVisible(c.centre, glm::length(c.extent))) << c.what;
        }
    }
    // The radius is about 35.4, so from z = -26 it reaches past the eye to about z = 9.4, while
    // the box ends at z = -1.
    EXPECT_TRUE(view.SphereVisible({-10, -2, -26}, glm::length(glm::vec3(25, 0.5f, 25))))
        << "the sphere around that flat tile is seen";
}
