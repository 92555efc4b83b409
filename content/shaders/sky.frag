precision highp float;

in vec3 v_dir;

uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;

out vec4 o_color;

void main() {
    float y = normalize(v_dir).y;
    vec3 c = y >= 0.0 ? mix(u_horizon, u_top, sqrt(y)) : mix(u_horizon, u_ground, sqrt(-y));
    o_color = vec4(c, 1.0);
}
