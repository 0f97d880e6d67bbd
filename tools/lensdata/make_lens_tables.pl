#!/usr/bin/perl
# Writes the lens tables and cipher tables of the raw preview extractors as tab-separated
# files (share/qvdocument17/lens/). The facts come from the lens lists that Debian's
# libimage-exiftool-perl publishes; run once when those lists should be refreshed:
#   tools/lensdata/make_lens_tables.pl share/qvdocument17/lens
use strict;
use warnings;
use utf8;
use Image::ExifTool;
use Image::ExifTool::Canon;
use Image::ExifTool::Nikon;
use Image::ExifTool::Sony;
use Image::ExifTool::Minolta;
use Image::ExifTool::Pentax;

my $out = shift @ARGV or die "usage: $0 OUTPUT_FOLDER\n";
-d $out or die "$out: no such folder\n";

# Makes named by the first word of a lens name; anything else keeps its first word.
my %makeOfWord = (Carl => 'Zeiss');

sub clean_name {
  my ($name) = @_;
  # "… or other Sigma Lens", "… or Sigma": a remark on shared numbers, not part of the name
  1 while $name =~ s/\s+or (other )?[A-Z]\S*( Lens)?$//;
  $name =~ s/\s+$//;
  return $name;
}

# Shortest and longest focal length (whole millimetres) and the largest aperture at both ends.
sub lens_numbers {
  my ($name) = @_;
  my ($f1, $f2) = (0, 0);
  if ($name =~ /(\d+(?:\.\d+)?)(?:-(\d+(?:\.\d+)?))?\s*mm/) {
    $f1 = int($1);
    $f2 = defined $2 ? int($2) : $f1;
  }
  my ($a1, $a2) = (0, 0);
  if ($name =~ /(?:f\/?|F|1:)(\d+(?:\.\d+)?)(?:-(\d+(?:\.\d+)?))?/) {
    $a1 = $1 + 0;
    $a2 = defined $2 ? $2 + 0 : $a1;
  }
  return ($f1, $f2, $a1, $a2);
}

sub make_of {
  my ($name) = @_;
  my ($word) = split /\s+/, $name;
  return $makeOfWord{$word} // $word;
}

# Numeric keys with decimal variants ("4", "4.1", "4.2") in order; the type is the integer part.
sub ordered_numeric_keys {
  my ($hash) = @_;
  return sort { $a <=> $b } grep { /^-?\d+(\.\d+)?$/ } keys %$hash;
}

sub fmt_ap { my $v = shift; return sprintf('%.1f', $v) }

sub write_file {
  my ($file, $header, @rows) = @_;
  open(my $fh, '>:encoding(UTF-8)', "$out/$file") or die "$out/$file: $!\n";
  print $fh "# $header\n";
  print $fh join("\t", @$_), "\n" foreach @rows;
  close $fh;
  printf "%-28s %d rows\n", $file, scalar @rows;
}

# --- Canon: lens type, make, focal range, apertures, model ---
{
  my $types = \%Image::ExifTool::Canon::canonLensTypes;
  my @rows;
  foreach my $key (ordered_numeric_keys($types)) {
    my $type = int($key);
    next if $type <= 0 || $type > 0xFFFF;
    my $name = clean_name($$types{$key});
    my ($f1, $f2, $a1, $a2) = lens_numbers($name);
    next unless $f1;
    push @rows, [$type, make_of($name), $f1, $f2, fmt_ap($a1), fmt_ap($a2), $name];
  }
  write_file('canon_lenses.tsv', "lens type\tmake\tmin focal mm\tmax focal mm\taperture short\taperture long\tmodel", @rows);
  write_file('canon_fixed_lenses.tsv', "camera model\tlens make\tlens model",
             ['Canon PowerShot G1 X Mark II', 'Canon', 'Canon PowerShot G1X Mark II & compatibles'],
             ['Canon PowerShot G1 X', 'Canon', 'Canon PowerShot G1X & compatibles (Standard)']);
}

# --- Nikon: lens ID, six lens bytes, lens type, new-form flag, make, model ---
{
  my $ids = \%Image::ExifTool::Nikon::nikonLensIDs;
  my @rows;
  foreach my $key (sort grep { /^([0-9A-F]{2} ){7}[0-9A-F]{2}(\.\d+)?$/ } keys %$ids) {
    my @b = map { hex } split / /, substr($key, 0, 23);
    my $name = clean_name($$ids{$key});
    my $make = make_of($name);
    if ($make =~ /^(AF|AF-S|AF-P|AF-I|PC|PC-E|Nikkor|Zoom-Nikkor|Micro-Nikkor|Medical|Series|TC-\S+)$/i) {
      $make = 'Nikon';
      $name = "Nikon $name";
    }
    push @rows, [$b[0], map({ sprintf('0x%02X', $_) } @b[1 .. 7]), 0, $make, $name];
  }
  # Mirrorless lenses report a 16-bit ID in the newer lens-data form; the cameras write the
  # largest aperture in 1/384 stops (in steps of 1/6 stop) and the focal length in
  # millimetres, of which the low bytes are compared. Only primes give fixed bytes.
  my $zTable = $Image::ExifTool::Nikon::LensData0800{0x30}{PrintConv};
  foreach my $id (sort { $a <=> $b } grep { /^\d+$/ } keys %$zTable) {
    my $name = $$zTable{$id};
    next if $name =~ /TC-/;
    my ($f1, $f2, $a1) = lens_numbers($name);
    next unless $f1 && $f1 == $f2 && $a1;
    $name =~ s/^Nikkor Z/NIKKOR Z/;
    my $ap = int(384 * (1 + log($a1) / log(2)) / 64 + 0.5) * 64;
    push @rows, [$id, map({ sprintf('0x%02X', $_) } ($ap & 0xFF, $f1 & 0xFF, $f1 & 0xFF, $ap & 0xFF, $ap & 0xFF, 0, 0)),
                 1, 'Nikon', $name];
  }
  write_file('nikon_lenses.tsv',
             "lens ID\tF-stops\tmin focal\tmax focal\taperture short\taperture long\tMCU version\tlens type\tnew form\tmake\tmodel",
             @rows);
  # The two decipher tables, one value a line: the first indexed by the serial key, the second
  # by the shutter count's four bytes combined. The module keeps them to itself; each entry is
  # recovered through its decipher of two zero bytes: with first-table entry c and
  # second-table entry j the two key bytes are j + 0x60 c and j + 0x60 c + 0x61 c (mod 256).
  my $inv61 = 0;
  ($inv61 = $_, last) foreach grep { ($_ * 0x61) % 256 == 1 } 0 .. 255;
  my (@first, @second);
  foreach my $v (0 .. 255) {
    my ($k0, $k1) = unpack('C2', Image::ExifTool::Nikon::Decrypt(\"\0\0", 0, undef, $v, $v));
    my $c = (($k1 - $k0) * $inv61) & 0xFF;
    push @first, $c;
    push @second, ($k0 - 0x60 * $c) & 0xFF;
  }
  # Check: a block deciphered with the recovered tables equals the module's.
  my $plain = join('', map { chr(($_ * 37) & 0xFF) } 0 .. 63);
  my ($serial, $count) = (123456, 0x01020304);
  my $theirs = Image::ExifTool::Nikon::Decrypt(\$plain, 4, undef, $serial & 0xFF, $count);
  my $key = 0; $key ^= ($count >> ($_ * 8)) & 0xFF foreach 0 .. 3;
  my ($ci, $cj, $ck) = ($first[$serial & 0xFF], $second[$key], 0x60);
  my @mine = unpack('C*', $plain);
  foreach my $i (4 .. $#mine) { $cj = ($cj + $ci * $ck) & 0xFF; $ck = ($ck + 1) & 0xFF; $mine[$i] ^= $cj; }
  pack('C*', @mine) eq $theirs or die "recovered decipher tables disagree with the module\n";
  write_file('nikon_decipher_serial.tsv', 'decipher key by serial key (256 values)', map { [sprintf('0x%02X', $_)] } @first);
  write_file('nikon_decipher_count.tsv', 'decipher key by shutter count (256 values)', map { [sprintf('0x%02X', $_)] } @second);
  # Cameras whose serial number is not a number use fixed keys: the D50 its own, the others that
  # of the D200.
  write_file('nikon_serial_keys.tsv', "camera model\tserial key", ['NIKON D50', '0x22'], ['NIKON D200', '0x60']);
}

# --- Sony: A-mount (Minolta list) and E-mount lens types ---
sub sony_rows {
  my ($types, $eMount) = @_;
  my @rows;
  foreach my $key (ordered_numeric_keys($types)) {
    my $type = int($key);
    next if $type < 0 || $type > 0xFFFF;
    my $name = clean_name($$types{$key});
    # E-mount names take the aperture as written on these lenses' own list: "f/2.8".
    $name =~ s/ F(\d+(?:\.\d+)?(?:-\d+(?:\.\d+)?)?)\b/ f\/$1/g if $eMount && $name =~ /^Sony E /;
    my ($f1, $f2, $a1, $a2) = lens_numbers($name);
    next unless $f1;
    push @rows, [$type, make_of($name), $f1, $f2, fmt_ap($a1), fmt_ap($a2), $name];
  }
  return @rows;
}
{
  my $header = "lens type\tmake\tmin focal mm\tmax focal mm\taperture short\taperture long\tmodel";
  write_file('sony_lenses_a.tsv', $header, sony_rows(\%Image::ExifTool::Minolta::minoltaLensTypes, 0));
  write_file('sony_lenses_e.tsv', $header, sony_rows(\%Image::ExifTool::Sony::sonyLensTypes2, 1));
  # The private blocks are enciphered byte by byte as b -> b^3 mod 249 (values 249-255 kept);
  # the decipher table is its inverse over 2..247, the bytes whose cube collides kept as they are.
  my @table = (0 .. 248);
  $table[($_ ** 3) % 249] = $_ foreach 2 .. 247;
  my $all = join('', map { chr } 0 .. 255);
  my $theirs = $all;
  Image::ExifTool::Sony::Decipher(\$theirs);
  my $mine = join('', map { chr($_ < 249 ? $table[$_] : $_) } 0 .. 255);
  $mine eq $theirs or die "Sony decipher table disagrees with the module\n";
  write_file('sony_decipher.tsv', 'deciphered value of each byte value 0-248', map { [$_] } @table);
}

# --- Pentax: lens-type bytes and name ---
{
  my $types = \%Image::ExifTool::Pentax::pentaxLensTypes;
  my @keys = grep { /^\d+ \d+(\.\d+)?$/ } keys %$types;
  my @rows;
  foreach my $key (sort { my @x = split / /, $a; my @y = split / /, $b; $x[0] <=> $y[0] or $x[1] <=> $y[1] } @keys) {
    my ($b0, $b1) = split / /, $key;
    push @rows, [$b0, int($b1), $$types{$key}];  # series names such as "K or M Lens" stay whole
  }
  write_file('pentax_lenses.tsv', "lens type byte 0\tlens type byte 1\tname", @rows);
}
