#version 150 core

// The combo display as glowing glass: the rings shine in their lane colour
// (uColor, already dimmed for the slots still to come), the signs and the
// time bar in a cool silver. A fixed light from the upper left of the view
// gives them a highlight, and their edges light up, so that even a dim ring
// stands out over any background. They do not mirror the scene.
in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec4 vClip;
in vec4 vPreviousClip;

uniform vec4 uColor;

out vec4 fFragDataEyeNormal;
out vec4 fFragDataColor;
out vec4 fFragDataVelocity;

vec2 velocityOf(vec4 clip, vec4 previousClip);
vec3 unitOr(vec3 v, vec3 fallback);

void main()
{
    vec3 v = unitOr(-vEyePosition, vec3(0.0, 0.0, 1.0));
    vec3 n = unitOr(vEyeNormal, v);
    vec3 l = normalize(vec3(-0.4, 0.7, 0.6));
    vec3 h = unitOr(l + v, vec3(0.0));

    vec3 base = uColor.rgb;
    float strength = max(max(base.r, base.g), base.b);
    float diffuse = max(dot(n, l), 0.0);
    float highlight = pow(max(dot(n, h), 0.0), 40.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);

    // Its hue at full strength: a floor of light, so that a dim ring still
    // reads against a dark sky.
    vec3 hue = strength > 1e-4 ? base / strength : vec3(0.0);

    vec3 color = base * (0.55 + 0.45 * diffuse)          // the glass's own glow
               + base * rim * 0.9                         // bright edges
               + hue * (0.1 + 0.15 * rim)
               + vec3(highlight) * (0.25 + 0.75 * strength);

    fFragDataColor = vec4(color, 1.0);
    fFragDataEyeNormal = vec4(n, 0.0);
    fFragDataVelocity = vec4(velocityOf(vClip, vPreviousClip), 0.0, 1.0);
}
