#!/usr/bin/perl
# Writes the lens table of the Pentax PEF extractor (share/qvdocument17/lens/pentax_pef_lenses.tsv):
# the 16-bit lens type (first lens-type byte high), make, focal range, apertures and model, from
# the lens list Debian's libimage-exiftool-perl publishes. Run once when the list should be refreshed:
#   tools/lensdata/make_pentax_pef_lenses.pl share/qvdocument17/lens
use strict;
use warnings;
use utf8;
use Image::ExifTool;
use Image::ExifTool::Pentax;

my $out = shift @ARGV or die "usage: $0 OUTPUT_FOLDER\n";
-d $out or die "$out: no such folder\n";

# The table ends with the first lens of the Q mount; lenses without a focal length in their name
# (series names, adapters, "Sigma Lens (3 255)") name no lens here.
my $lastType = 21 * 256 + 1;
my %makeOfWord = (smc => 'Pentax', HD => 'Pentax', PENTAX => 'Pentax', 'PENTAX-F' => 'Pentax', 'Takumar-F' => 'Pentax');

sub pef_make {
  my ($name) = @_;
  # A lens type shared with another maker's lens ("… or Sigma Lens") is named after that maker.
  return $1 if $name =~ /\s+or (?:other )?([A-Z][a-z]+)\b/;
  my ($word) = split /\s+/, $name;
  return 'Pentax' if $word =~ /^\d+$/;    # the Q-mount lenses are numbered: "01 Standard Prime"
  return $makeOfWord{$word} // $word;
}

sub pef_model {
  my ($name) = @_;
  1 while $name =~ s/\s+or (other )?[A-Z]\S*( Lens)?$//;
  $name =~ s/\s+$//;
  $name =~ s/\[([^\]]*)\]/$1/g;    # "[IF]": words some copies of the lens carry in their name
  $name =~ s/ F(\d+(?:\.\d+)?(?:-\d+(?:\.\d+)?)?)\b/ f\/$1/g;
  return $name;
}

my $types = \%Image::ExifTool::Pentax::pentaxLensTypes;
my @keys = sort { my @x = split / /, $a; my @y = split / /, $b; $x[0] <=> $y[0] or $x[1] <=> $y[1] }
           grep { /^\d+ \d+(\.\d+)?$/ } keys %$types;
my @rows;
foreach my $key (@keys) {
  my ($b0, $b1) = split / /, $key;
  my $type = $b0 * 256 + int($b1);
  last if $type > $lastType;
  my $name = $$types{$key};
  my $model = pef_model($name);
  next unless $model =~ /(\d+(?:\.\d+)?)(?:-(\d+(?:\.\d+)?))?\s*mm/;
  my ($f1, $f2) = (int($1), defined $2 ? int($2) : int($1));
  my ($a1, $a2) = (0, 0);
  if ($model =~ /f\/(\d+(?:\.\d+)?)(?:-(\d+(?:\.\d+)?))?/) {
    $a1 = $1 + 0;
    $a2 = defined $2 ? $2 + 0 : $a1;
  }
  push @rows, [$type, pef_make($name), $f1, $f2, sprintf('%.1f', $a1), sprintf('%.1f', $a2), $model];
}
open(my $fh, '>:encoding(UTF-8)', "$out/pentax_pef_lenses.tsv") or die "$out/pentax_pef_lenses.tsv: $!\n";
print $fh "# lens type\tmake\tmin focal mm\tmax focal mm\taperture short\taperture long\tmodel\n";
print $fh join("\t", @$_), "\n" foreach @rows;
close $fh;
printf "pentax_pef_lenses.tsv %d rows\n", scalar @rows;
