#version 150 core

// How much of the sun is visible: the share of 5 x 5 depth samples around the
// sun (normalised device coordinates), uSunSize apart in texture coordinates,
// where nothing was drawn (depth at the far plane). Samples off the screen count
// as visible, so a sun at the edge still shines. Every pixel gets the same value.
uniform sampler2D uSamplerDepth;
uniform vec2 uSunPosition;
uniform vec2 uSunSize;

out vec4 fFragData0;

void main()
{
    vec2 centre = uSunPosition * 0.5 + 0.5;
    float visible = 0.0;
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            vec2 at = centre + vec2(i, j) * uSunSize;
            bool onScreen = all(greaterThanEqual(at, vec2(0.0))) && all(lessThanEqual(at, vec2(1.0)));
            visible += (!onScreen || textureLod(uSamplerDepth, at, 0.0).r >= 0.99999) ? 1.0 : 0.0;
        }
    }
    fFragData0 = vec4(visible / 25.0);
}
